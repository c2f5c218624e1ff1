// The browser host's strip: the desktop strip's text as one line under the page's picture, and
// the seeking keys (Alt+F11 / Alt+F12) on the page's files.
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/page.h"
#include "platform/hosts/strip/strip_text.h"

namespace platform {

namespace {
constexpr int64_t kStripEveryNs = 100'000'000;  // the clock's tenths
}  // namespace

void BrowserHost::ShowStrip(bool now) {
  const int64_t at = PageNs(lumatrel_page_now());
  if (!now && at < next_strip_ns_) return;
  next_strip_ns_ = at + kStripEveryNs;
  const TitleFacts title = pace_.Facts();
  StripFacts facts;
  facts.source_known = pace_.source_known();
  facts.name = title.source;
  facts.pace = pace_.current();
  facts.sound = sound_.note();
  facts.waiting = title_.waiting_for_data();
  strip_.Fill(facts, at);
  std::string line = StripLine(StripTextOf(facts));
  // Nothing to say before the samples come: the page's own line stays.
  if (line.empty() || line == strip_line_) return;
  strip_line_ = std::move(line);
  lumatrel_page_strip(strip_line_.c_str());
}

void BrowserHost::SeekSeconds(int seconds) {
  if (strip_.SeekSeconds(seconds, pace_.current())) ShowStrip(true);
}

}  // namespace platform
