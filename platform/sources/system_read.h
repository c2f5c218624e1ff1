// What the kinds of source share: a system read that survives signals, and the clock a file's
// end is timed by.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace platform {

// read(2), again after EINTR: 0, or the errno of the failure (*n is then negative).
inline int ReadRetrying(int fd, uint8_t* buffer, size_t count, ssize_t* n) {
  do {
    *n = read(fd, buffer, count);
  } while (*n < 0 && errno == EINTR);
  return *n < 0 ? errno : 0;
}

inline int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace platform
