// The real host's pace, its own keys and its window title.
#include <time.h>

#include <algorithm>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"
#include "platform/hosts/window_title.h"

namespace platform {

namespace {
// The longest the pace sleeps before it looks at the window and the terminal again: a key
// waits at most this long for the pace.
constexpr int64_t kSleepSliceNs = 4 * kMs;
}  // namespace

void RealHost::PassStarts() {
  pass_started_ = true;
  if (loop_passes_++ > 0) PassSample();
  if (pacer_.PassStarts()) KeepPace();
}

void RealHost::KeepPace() {
  const int64_t now = NowNs();
  const int64_t paced = pacer_.WaitNs(now);
  // While sound plays the device's queue is the clock.
  const int64_t wait = sound_on_ ? SoundWaitNs() : paced;
  Tick(now);
  if (wait > 0) SleepUntil(now + wait);
}

// Sleeps with the window answering; a key that arrives ends the sleep, so no key waits for
// the pace, and so does a new pace.
void RealHost::SleepUntil(int64_t deadline) {
  const int keys_before = KeystrokesWaiting();
  const Pace pace_before = pacer_.pace();
  for (;;) {
    int64_t now = NowNs();
    if (now >= deadline) return;
    const int64_t until = std::min(deadline, now + kSleepSliceNs);
    const timespec ts{static_cast<time_t>(until / 1'000'000'000),
                      static_cast<long>(until % 1'000'000'000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    Tick(NowNs());
    if (KeystrokesWaiting() > keys_before || pacer_.pace() != pace_before) return;
  }
}

void RealHost::InputBegins(std::string_view name, bool regular) {
  source_name_ = name;
  strip_.InputBegins(regular, NowNs());
  pacer_.SetPace(pace_.Begin(regular), NowNs());
  if (sound_requested_) StartSound();
  ShowTitle();
}

void RealHost::ChangePace(Pace pace) {
  if (pace_.Change(pace)) {
    pacer_.SetPace(pace, NowNs());
    if (sound_on_) StartSound();  // at the new pace's rate
  }
  ShowTitle();
}

void RealHost::OnHostKey(HostKey key) {
  switch (key) {
    case HostKey::kFullScreen:
      if (window_.IsOpen()) window_.ToggleFullscreen();
      break;
    case HostKey::kSlower:
      ChangePace(SlowerPace(pace_.current()));
      break;
    case HostKey::kFaster:
      ChangePace(FasterPace(pace_.current()));
      break;
    case HostKey::kSound:
      ToggleSound();
      break;
    case HostKey::kStrip:
    case HostKey::kSavePicture:
    case HostKey::kSeekBack:
    case HostKey::kSeekForward:
      OnStripKey(key);
      break;
    case HostKey::kNone:
      break;
  }
}

void RealHost::ShowTitle() {
  if (!window_.IsOpen()) return;
  TitleFacts facts;
  facts.source_known = pace_.source_known();
  facts.source = source_name_;
  facts.pace = pace_.current();
  facts.sound = sound_note_;
  facts.waiting_for_data = waiting_for_data_;
  std::string title = WindowTitle(facts);
  if (title == shown_title_) return;
  window_.SetTitle(title.c_str());
  shown_title_ = std::move(title);
}

}  // namespace platform
