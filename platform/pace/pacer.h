// Keeps the acquisition loop at its pace: when each pass is due, and so how long the host may
// sleep before the pass that has just started. The host reads its own clock (any monotonic one,
// in nanoseconds) and does the sleeping; this is arithmetic only.
#pragma once

#include <cstdint>

#include "platform/pace/pace_ladder.h"

namespace platform {

class Pacer {
 public:
  // The loop falls behind (a slow frame, a stopped process) by at most this much before the
  // schedule starts again from where the loop is: it never races to catch up.
  static constexpr int64_t kMostBehindNs = 20'000'000;
  // A host that rests longer between its looks (a web page, whose wake-ups cost most) may
  // allow more.
  explicit Pacer(int64_t most_behind_ns = kMostBehindNs) : most_behind_ns_(most_behind_ns) {}
  // The clock is looked at about this often by the schedule (every pace/125 passes): the loop
  // moves in steps of half a frame, and each look (which may sleep and answer the window) costs
  // little: at 1 ms a look the wake-ups alone took 2% of a core at 8000 samples/s.
  static constexpr int64_t kCheckEveryNs = 8'000'000;

  Pace pace() const { return pace_; }
  // How far the loop may fall behind from now on (a host that sleeps longer for a while).
  void SetMostBehind(int64_t ns) { most_behind_ns_ = ns; }
  // When the pass just started was due: the loop's own time, however late it runs. Not at
  // full pace.
  int64_t CurrentDueNs() const { return DueNs(passes_); }
  // A new pace from now on; the pass after the current one is due at `now`.
  void SetPace(Pace pace, int64_t now);

  // At the start of every pass. True when the host should read its clock and ask WaitNs;
  // false (at once) at full pace and between checks.
  bool PassStarts() {
    if (pace_ == kFullPace) return false;
    return ++passes_ >= check_at_;
  }
  // How long to sleep before the pass just started runs (0: run it now).
  int64_t WaitNs(int64_t now);
  // The loop has waited for something of its own (a sweep end's wait, the pause, data): the
  // schedule goes on from now, not from before the wait.
  void Restart(int64_t now);

 private:
  int64_t DueNs(int64_t pass) const;

  int64_t most_behind_ns_;
  Pace pace_ = kFullPace;
  int64_t passes_ = 0;       // passes started
  int64_t check_at_ = 0;     // the pass at which the clock is read next
  int64_t anchor_pass_ = 0;  // the pass count at anchor_ns_...
  int64_t anchor_ns_ = 0;    // ...when the next pass was due
  int64_t passes_per_check_ = 1;
};

}  // namespace platform
