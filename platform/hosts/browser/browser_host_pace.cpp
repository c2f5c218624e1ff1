// The browser host's pace, its own keys and the page's title.
#include <algorithm>
#include <cmath>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/page.h"

namespace platform {

namespace {
// How much later than the pass is due a rest may end to meet the next frame: less than the
// page's pacer lets the schedule fall behind and catch up, with room for a late timer.
constexpr double kJoinFrameMs = 55;
static_assert(kJoinFrameMs * 1e6 + 10e6 <= kPageMostBehindNs);
}  // namespace

void BrowserHost::KeepPace() {
  const int64_t now = PageNs(lumatrel_page_now());
  const int64_t wait_ns = pace_.pacer().WaitNs(now);
  if (wait_ns <= 0) return;
  // Ahead of the pace: the picture goes on the canvas if a frame is due, and the browser has
  // its thread until the pass is due (it shows the canvas meanwhile). A key that arrives ends
  // the wait, so no key waits for the pace.
  if (frames_.Due(now)) {
    PresentIfChanged();
    frames_.Shown(now);
  }
  // The rest goes on towards the next frame, so that one wake-up serves both: the passes due
  // meanwhile run at once then, well within how far the schedule may fall behind without loss.
  const double to_frame_ms = static_cast<double>(frames_.next_ns() - now) / 1e6;
  double wait_ms = static_cast<double>(wait_ns) / 1e6;
  wait_ms = std::max(wait_ms, std::min(to_frame_ms, wait_ms + kJoinFrameMs));
  // Whole milliseconds, rounded up: a rest that ended just short of the frame would cost a
  // wake-up more.
  if (wait_ms >= 1) PageWait(static_cast<int>(std::ceil(wait_ms)), true, false);
}

void BrowserHost::InputBegins(std::string_view name, bool regular) {
  pace_.Begin(name, regular, PageNs(lumatrel_page_now()));
  strip_.InputBegins(regular, PageNs(lumatrel_page_now()));
  sound_.PaceChanged(pace_);
  ShowTitle();
}

// The page's own keys are the pace's and the sound's: full screen is the page's.
void BrowserHost::OnHostKey(HostKey key) {
  if (key == HostKey::kSound) {
    sound_.Toggle(pace_);
  } else if (key == HostKey::kSlower || key == HostKey::kFaster) {
    if (pace_.Step(key, PageNs(lumatrel_page_now()))) sound_.PaceChanged(pace_);
  } else if (key == HostKey::kSeekBack || key == HostKey::kSeekForward) {
    SeekSeconds(key == HostKey::kSeekBack ? -5 : 5);
    return;
  } else if (key == HostKey::kSavePicture) {
    SavePicture();
    return;
  } else {
    return;
  }
  ShowTitle();
}

void BrowserHost::ShowTitle() {
  if (auto title = title_.Update(pace_, sound_.note())) lumatrel_page_title(title->c_str());
  ShowStrip(true);
}

}  // namespace platform
