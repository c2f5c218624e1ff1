// The real host keeping the pace: the sleeps between passes, with the window answering.
#include <time.h>

#include <algorithm>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"

namespace platform {

namespace {
// The longest the pace sleeps before it looks at the window and the terminal again: a key
// waits at most this long for the pace.
constexpr int64_t kSleepSliceNs = 4 * kMs;
}  // namespace

void RealHost::PassStarts() {
  loop_.PassStarts();
  if (pace_.pacer().PassStarts()) KeepPace();
}

void RealHost::KeepPace() {
  const int64_t now = NowNs();
  const int64_t paced = pace_.pacer().WaitNs(now);
  // While sound plays the device's queue is the clock.
  const int64_t wait = sound_.on() ? sound_.WaitNs() : paced;
  Tick(now);
  if (wait > 0) SleepUntil(now + wait);
}

// Sleeps with the window answering; a key that arrives ends the sleep, so no key waits for
// the pace, and so does a new pace.
void RealHost::SleepUntil(int64_t deadline) {
  const int keys_before = KeystrokesWaiting();
  const Pace pace_before = pace_.pacer().pace();
  for (;;) {
    int64_t now = NowNs();
    if (now >= deadline) return;
    const int64_t until = std::min(deadline, now + kSleepSliceNs);
    const timespec ts{static_cast<time_t>(until / 1'000'000'000),
                      static_cast<long>(until % 1'000'000'000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    Tick(NowNs());
    if (KeystrokesWaiting() > keys_before || pace_.pacer().pace() != pace_before) return;
  }
}

void RealHost::InputBegins(std::string_view name, bool regular) {
  pace_.Begin(name, regular, NowNs());
  strip_.input().InputBegins(regular, NowNs());
  if (sound_.requested()) sound_.Start(pace_);
  ShowTitle();
}

}  // namespace platform
