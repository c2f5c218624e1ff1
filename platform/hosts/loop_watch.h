// What a host tells from the pattern of the program's calls, the same for every host: the key
// polls come once a pass, and a key wait inside a pass that drew nothing is no wait at all.
#pragma once

#include <cstdint>

namespace platform {

class LoopWatch {
 public:
  // At every key poll. The polls come once a pass: the host reads its clock only every 64th.
  bool PollReadsClock() { return (++polls_ & 63) == 0; }
  void PassStarts() { pass_started_ = true; }
  // At every IdleWait. True when it is the second poll within one pass that drew nothing (both
  // panels off): the loop is running, not waiting for a key. Once a pass.
  bool LoopRunsOn() {
    if (!pass_started_) return false;
    pass_started_ = false;
    return true;
  }

 private:
  uint32_t polls_ = 0;
  bool pass_started_ = false;  // a pass began since the last IdleWait
};

}  // namespace platform
