// The real host's pace, its own keys and its window title.
#include <time.h>

#include <algorithm>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"
#include "platform/hosts/window_title.h"

namespace platform {

namespace {
// The longest the pace sleeps before it looks at the window and the terminal again.
constexpr int64_t kSleepSliceNs = 2 * kMs;
}  // namespace

void RealHost::PassStarts() {
  pass_started_ = true;
  if (pacer_.PassStarts()) KeepPace();
}

void RealHost::KeepPace() {
  const int64_t now = NowNs();
  const int64_t wait = pacer_.WaitNs(now);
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
  source_known_ = true;
  source_name_ = name;
  // A regular file has no time of its own; a pipe, FIFO or device keeps its own and must never
  // fall behind it.
  pacer_.SetPace(starting_pace_.value_or(regular ? kFilePace : kFullPace), NowNs());
  ShowTitle();
}

// Before the samples' first read the keys change the pace they will start at.
Pace RealHost::CurrentPace() const {
  return source_known_ ? pacer_.pace() : starting_pace_.value_or(kFilePace);
}

void RealHost::ChangePace(Pace pace) {
  if (source_known_) {
    pacer_.SetPace(pace, NowNs());
  } else {
    starting_pace_ = pace;
  }
  ShowTitle();
}

void RealHost::OnHostKey(HostKey key) {
  switch (key) {
    case HostKey::kFullScreen:
      if (window_.IsOpen()) window_.ToggleFullscreen();
      break;
    case HostKey::kSlower:
      ChangePace(SlowerPace(CurrentPace()));
      break;
    case HostKey::kFaster:
      ChangePace(FasterPace(CurrentPace()));
      break;
    case HostKey::kSound:
    case HostKey::kNone:
      break;
  }
}

void RealHost::ShowTitle() {
  if (!window_.IsOpen()) return;
  TitleFacts facts;
  facts.source_known = source_known_;
  facts.source = source_name_;
  facts.pace = pacer_.pace();
  facts.waiting_for_data = waiting_for_data_;
  std::string title = WindowTitle(facts);
  if (title == shown_title_) return;
  window_.SetTitle(title.c_str());
  shown_title_ = std::move(title);
}

}  // namespace platform
