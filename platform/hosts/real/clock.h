// The real host's clock: monotonic nanoseconds.
#pragma once

#include <time.h>

#include <cstdint>

namespace platform {

inline constexpr int64_t kMs = 1'000'000;

inline int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace platform
