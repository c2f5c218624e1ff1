// When a host shows the next frame: one a display refresh (or a video's frame), at the best
// moment within it. The host reads its own clock (any monotonic one, in nanoseconds: the
// window's real one, the render's virtual one) and does the showing; this is arithmetic only,
// shared by every host that shows frames, so the window and a video choose their pictures by the
// same rule.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

class FrameSchedule {
 public:
  // A frame that falls due waits this long beyond a sweep's drawing time for the sweep end.
  static constexpr int64_t kLateFrameNs = 4'000'000;
  // A sweep whose passes take less than a frame at the pace waits at least this long.
  static constexpr int64_t kHeldUpSlackNs = 50'000'000;

  int64_t period_ns() const { return period_ns_; }
  int64_t next_ns() const { return next_ns_; }
  // Frames from now on, one every period_ns (the display's refresh); the first is due now.
  void Start(int64_t period_ns, int64_t now) {
    period_ns_ = period_ns;
    next_ns_ = now;
  }
  // Whether a frame is due at `now`, waiting `slack_ns` beyond its slot.
  bool Due(int64_t now, int64_t slack_ns = 0) const { return now >= next_ns_ + slack_ns; }
  // A frame was shown at `now`: the next is a period after this one's slot, or now when the
  // host fell behind (it never races to catch up).
  void Shown(int64_t now) { next_ns_ = std::max(next_ns_ + period_ns_, now); }
  // The next frame is due no earlier than `when`, whatever the slots.
  void NextAt(int64_t when) { next_ns_ = when; }
  // The first frame slot at or after `t`: the slots go on a period apart from the next one.
  int64_t SlotAtOrAfter(int64_t t) const {
    if (t <= next_ns_) return next_ns_;
    return next_ns_ + (t - next_ns_ + period_ns_ - 1) / period_ns_ * period_ns_;
  }
  // The host waited past the slot: the next frame is due now at the earliest.
  void NotBefore(int64_t now) { next_ns_ = std::max(next_ns_, now); }

  // The sweep's drawing time, measured between the waits that end sweeps (0: not known yet).
  void SweepStarts(int64_t now) { sweep_started_ns_ = now; }
  // The program waited `ns` inside a sweep (for data): that is no drawing time.
  void SweepWaited(int64_t ns) {
    if (sweep_started_ns_ != 0) sweep_started_ns_ += ns;
  }
  // Whether the last sweep took a frame or more to draw (it is then shown drawing across).
  bool SweepIsLong() const { return sweep_ns_ >= period_ns_; }
  // The pace runs the loop in bursts with sleeps between, so one sweep may be drawn at once and
  // the next across a sleep: the time kept is the longest of the last few, fading by 1/8 a sweep.
  void SweepEnds(int64_t now) {
    if (sweep_started_ns_ != 0) {
      sweep_ns_ = std::max(now - sweep_started_ns_, sweep_ns_ - sweep_ns_ / 8);
    }
  }
  // A sweep drawn in less than a frame ends soon: the frame that falls due waits for the sweep
  // end and shows the sweep whole. A longer sweep is shown drawing across, like a beam.
  int64_t Slack() const { return sweep_ns_ < period_ns_ ? sweep_ns_ + kLateFrameNs : 0; }

  // The sweep end came after pass `passes` (the passes counted from the start): the passes a
  // sweep are kept too, the longest of the last few, fading as the time does.
  void SweepEnds(int64_t now, int64_t passes) {
    SweepEnds(now);
    sweep_passes_ = std::max(passes - sweep_start_pass_, sweep_passes_ - sweep_passes_ / 8);
    sweep_start_pass_ = passes;
  }
  // How long a frame that falls due waits for the sweep end, at `pace` passes a second (0:
  // none set). A sweep whose passes the pace draws in less than a frame ends within a few
  // milliseconds of its schedule, so the frame waits for its end even when the host was held up
  // meanwhile (a busy machine): measured in time alone, such a sweep looks long after a stall.
  int64_t SweepSlack(int64_t pace) const {
    if (pace > 0 && sweep_passes_ > 0 && sweep_passes_ * 1'000'000'000 / pace < period_ns_) {
      return std::max(Slack(), kHeldUpSlackNs);
    }
    return Slack();
  }

 private:
  int64_t period_ns_ = 16'666'667;
  int64_t next_ns_ = 0;
  int64_t sweep_started_ns_ = 0;  // when the current sweep began to be drawn (0: not known)
  int64_t sweep_ns_ = 0;          // how long the last sweep took to draw
  int64_t sweep_start_pass_ = 0;  // the pass count at the last sweep end
  int64_t sweep_passes_ = 0;      // passes a sweep (the longest of the last few)
};

}  // namespace platform
