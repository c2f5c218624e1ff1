// For measuring the picture against the sound from outside: with LUMATREL_PRESENT_LOG naming a
// file, each present of the window appends a line "NS SAMPLES": the monotonic clock at the
// present, in nanoseconds, and how many of the source's samples the picture shown holds (taken
// since the source began). Nothing is written without it.
#pragma once

#include <cstdint>

namespace platform {

class PresentLog {
 public:
  PresentLog();
  ~PresentLog();
  PresentLog(const PresentLog&) = delete;
  PresentLog& operator=(const PresentLog&) = delete;
  void Presented(int64_t now_ns, int64_t samples) const;

 private:
  int fd_ = -1;
};

}  // namespace platform
