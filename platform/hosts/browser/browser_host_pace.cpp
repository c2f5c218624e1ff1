// The browser host's pace, its own keys and the page's title.
#include <algorithm>
#include <cmath>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/page.h"
#include "platform/hosts/window_title.h"

namespace platform {

namespace {
// How much later than the pass is due a rest may end to meet the next frame: less than the
// page's pacer lets the schedule fall behind and catch up, with room for a late timer.
constexpr double kJoinFrameMs = 55;
static_assert(kJoinFrameMs * 1e6 + 10e6 <= kPageMostBehindNs);
}  // namespace

void BrowserHost::KeepPace() {
  const double now = lumatrel_page_now();
  const int64_t wait_ns = pacer_.WaitNs(PageNs(now));
  if (wait_ns <= 0) return;
  // Ahead of the pace: the picture goes on the canvas if a frame is due, and the browser has
  // its thread until the pass is due (it shows the canvas meanwhile). A key that arrives ends
  // the wait, so no key waits for the pace.
  if (now >= next_frame_ms_) {
    PresentIfChanged();
    next_frame_ms_ = std::max(next_frame_ms_ + frame_ms_, now);
  }
  double wait_ms = static_cast<double>(wait_ns) / 1e6;
  // The rest goes on towards the next frame, so that one wake-up serves both: the passes due
  // meanwhile run at once then, well within how far the schedule may fall behind without loss.
  wait_ms = std::max(wait_ms, std::min(next_frame_ms_ - now, wait_ms + kJoinFrameMs));
  // Whole milliseconds, rounded up: a rest that ended just short of the frame would cost a
  // wake-up more.
  if (wait_ms >= 1) Rest(static_cast<int>(std::ceil(wait_ms)), true);
}

void BrowserHost::InputBegins(std::string_view name, bool regular) {
  source_name_ = name;
  pacer_.SetPace(pace_.Begin(regular), PageNs(lumatrel_page_now()));
  ShowTitle();
}

void BrowserHost::ChangePace(Pace pace) {
  if (pace_.Change(pace)) pacer_.SetPace(pace, PageNs(lumatrel_page_now()));
  ShowTitle();
}

void BrowserHost::OnHostKey(HostKey key) {
  switch (key) {
    case HostKey::kSlower:
      ChangePace(SlowerPace(pace_.current()));
      break;
    case HostKey::kFaster:
      ChangePace(FasterPace(pace_.current()));
      break;
    case HostKey::kFullScreen:  // the page's own
    case HostKey::kSound:       // the page has no sound
    case HostKey::kNone:
      break;
  }
}

void BrowserHost::ShowTitle() {
  TitleFacts facts;
  facts.source_known = pace_.source_known();
  facts.source = source_name_;
  facts.pace = pace_.current();
  facts.waiting_for_data = waiting_for_data_;
  std::string title = WindowTitle(facts);
  if (title == shown_title_) return;
  lumatrel_page_title(title.c_str());
  shown_title_ = std::move(title);
}

}  // namespace platform
