// The browser host's pace, its own keys and the page's title.
#include <algorithm>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/page.h"

namespace platform {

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
  const double wait_ms = static_cast<double>(wait_ns) / 1e6;
  if (wait_ms >= 1) PageWait(static_cast<int>(wait_ms), true, false);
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
