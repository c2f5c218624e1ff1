// The real host keeping the pace: the sleeps between passes, with the window answering.
#include <algorithm>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"

namespace platform {

namespace {
// A pace's sleep ends at the display's next frame slot instead where that falls at most this
// much later (well within the lag the host's schedule catches up, 40 ms).
constexpr int64_t kFrameAlignNs = 15 * kMs;
// An unseen window's loop wakes this far apart (eight times a second: at most ten, with the
// window system's own events besides), and may fall that much behind (beyond
// the usual lag the schedule catches up).
constexpr int64_t kUnseenStepNs = 125 * kMs;
constexpr int64_t kSeenMostBehindNs = 40 * kMs;
}  // namespace

bool RealHost::Unseen(bool sound_clocks) const {
  return loop_started_ && window_.IsOpen() && !sound_clocks && !pace_.following() &&
         pace_.playing() != kFullPace && !window_.Seen();
}

void RealHost::UnseenPace(bool unseen) {
  if (unseen == unseen_) return;
  unseen_ = unseen;
  pace_.pacer().SetMostBehind(unseen ? kUnseenStepNs + kSeenMostBehindNs : kSeenMostBehindNs);
  unseen_wake_ns_ = NowNs();
}

void RealHost::PassStarts() {
  ++passes_;
  if (title_.paused()) SetPaused(false);
  loop_.PassStarts();
  if (pace_.pacer().PassStarts()) KeepPace();
}

void RealHost::KeepPace() {
  const int64_t now = NowNs();
  if (pace_.look_at_ns() != 0 && now >= pace_.look_at_ns()) LookAtSource(now);
  const int64_t paced = pace_.pacer().WaitNs(now);
  // While sound plays the device's queue is the clock; the pace's own while the device is
  // held up or not open yet.
  const bool sound_clocks = sound_.Clocks(now);
  const int64_t wait = sound_clocks ? sound_.WaitNs() : paced;
  Tick(now);
  if (wait <= 0) return;
  int64_t deadline = now + wait;
  // Woken at a frame slot, the loop runs the passes due by then and shows them: it wakes once a
  // frame, not once a look of the schedule (half the wake-ups at 8000 samples/s), and the pace
  // stays exact. Not while the sound or a live source sets the time.
  const bool unseen = Unseen(sound_clocks);
  UnseenPace(unseen);
  if (unseen) {
    deadline = std::max(deadline, unseen_wake_ns_ + kUnseenStepNs);
  } else if (window_.IsOpen() && !sound_clocks && !pace_.following()) {
    const int64_t slot = frames_.SlotAtOrAfter(deadline);
    if (slot - deadline <= kFrameAlignNs) deadline = slot;
  }
  SleepUntil(deadline, unseen);
  if (unseen) unseen_wake_ns_ = NowNs();
}

// Sleeps with the window answering: one wait until the deadline or the first event; a key that
// arrives ends the sleep, so no key waits for the pace, and so does a new pace.
void RealHost::SleepUntil(int64_t deadline, bool unseen) {
  const int keys_before = KeystrokesWaiting();
  const Pace pace_before = pace_.pacer().pace();
  for (;;) {
    if (NowNs() >= deadline) return;
    WaitForAny(deadline, -1, SweepSlack());
    Tick(NowNs());
    if (KeystrokesWaiting() > keys_before || pace_.pacer().pace() != pace_before) return;
    if (unseen && window_.Seen()) {
      // Seen again: the picture as it stands now, and the loop back at its usual pace.
      if (ScreenChanged) Present(NowNs());
      return;
    }
  }
}

void RealHost::InputBegins(std::string_view name, bool regular) {
  samples_ = 0;
  kept_samples_ = 0;
  // Standard input that is a listened source is named as that source.
  const std::string listened = listen_ != nullptr && name.empty() ? listen_->label() : "";
  pace_.Begin(listened.empty() ? name : listened, regular, NowNs());
  strip_.input().InputBegins(regular, NowNs());
  if (sound_.requested() && !RefusesSound()) sound_.Start(pace_);
  ShowTitle();
}

}  // namespace platform
