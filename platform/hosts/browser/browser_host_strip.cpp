// The browser host's strip: the desktop strip's text as one line under the page's picture, the
// seeking keys (Alt+F11 / Alt+F12) and the page's seek bar on the page's files, and Shift+F12's
// picture as a download.
#include <ctime>
#include <string>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/page.h"
#include "platform/hosts/strip/picture_name.h"
#include "platform/hosts/strip/strip_text.h"

namespace platform {

namespace {
// Each change of the page's text costs the page a layout: while the position moves, four a
// second (a seek, a key or a wait shows at once).
constexpr int64_t kStripEveryNs = 250'000'000;
constexpr int64_t kNoteNs = 6'000'000'000;
}  // namespace

void BrowserHost::ShowStrip(bool now) {
  const int64_t at = PageNs(lumatrel_page_now());
  if (!now && at < next_strip_ns_) return;
  next_strip_ns_ = at + kStripEveryNs;
  StripFacts facts = HostStripFacts(pace_, title_, sound_.note());
  strip_.Fill(facts, at);
  if (at < strip_note_until_ns_) facts.note = strip_note_;
  const StripText text = StripTextOf(facts);
  std::string line = StripLine(text);
  // Nothing to say before the samples come: the page's own line stays.
  if (line.empty() || line == strip_line_) return;
  strip_line_ = std::move(line);
  lumatrel_page_strip(strip_line_.c_str(), strip_.seekable() && text.bar ? *text.bar : -1);
}

void BrowserHost::SeekToFraction(double fraction) {
  if (strip_.SeekToFraction(fraction)) ShowStrip(true);
}

void BrowserHost::SeekSeconds(int seconds) {
  if (strip_.SeekSeconds(seconds, pace_.current())) ShowStrip(true);
}

void BrowserHost::SavePicture() {
  if (!graphics_open_) return;
  // What the canvas shows is what is saved.
  PresentIfChanged();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // The browser names a second download of the same name itself.
  const std::string name = PictureName(local, 1);
  lumatrel_page_save_picture(Screen.pixels.data(), name.c_str());
  strip_note_ = "picture saved: " + name + " (a download)";
  strip_note_until_ns_ = PageNs(lumatrel_page_now()) + kNoteNs;
  ShowStrip(true);
}

}  // namespace platform
