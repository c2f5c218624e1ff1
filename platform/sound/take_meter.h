// How much a sound device takes at once. A device's callback asks for one buffer, but a sound
// server that runs its graph in longer cycles (PipeWire's pulse layer, at a desktop's quantum)
// calls it several times back to back each cycle: the queue ahead of the device must hold a
// whole cycle's take, not a buffer's, or every cycle leaves it nearly empty.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

class TakeMeter {
 public:
  // Calls that begin within this long of the one before belong to the same cycle (calls of one
  // cycle come some tens of microseconds apart; cycles, milliseconds).
  static constexpr int64_t kSameCycleNs = 1'000'000;

  // A call for `samples` that began at `now_ns`.
  void Took(int samples, int64_t now_ns) {
    const bool same = now_ns - last_ns_ < kSameCycleNs;
    cycle_ = same ? cycle_ + samples : samples;
    if (!same) cycle_start_ns_ = now_ns;
    last_ns_ = now_ns;
    largest_ = std::max(largest_, cycle_);
  }
  // The most taken in one cycle so far.
  int largest() const { return largest_; }
  // What the current cycle has taken so far, and when it began.
  int cycle() const { return cycle_; }
  int64_t cycle_start_ns() const { return cycle_start_ns_; }

 private:
  int64_t last_ns_ = INT64_MIN / 2;
  int64_t cycle_start_ns_ = 0;
  int cycle_ = 0;
  int largest_ = 0;
};

}  // namespace platform
