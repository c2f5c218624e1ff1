#include "platform/hosts/real/desktop_strip.h"

#include <algorithm>
#include <ctime>

#include "platform/hosts/real/picture_save.h"

namespace platform {

namespace {

constexpr int64_t kRefreshNs = 100'000'000;  // the clock's tenths
constexpr int64_t kNoteNs = 6'000'000'000;

}  // namespace

void DesktopStrip::Attach(const StripFacts& facts, int64_t now) {
  Refresh(facts, now, true);
  window_.SetStrip(shown_ ? &image_ : nullptr);
  window_.SetHandIn(this);
}

void DesktopStrip::Forget() {
  input_.Forget();
  pointer_seek_.reset();
  next_refresh_ns_ = 0;
}

StripFacts DesktopStrip::FactsOf(const StripFacts& facts, int64_t now) const {
  StripFacts f = facts;
  input_.Fill(f, now);
  if (now < note_until_ns_) f.note = note_;
  return f;
}

void DesktopStrip::Refresh(const StripFacts& facts, int64_t now, bool force) {
  if (pointer_seek_) {
    const double fraction = *pointer_seek_;
    pointer_seek_.reset();
    input_.SeekToFraction(fraction);
    force = true;
  }
  if (!force && now < next_refresh_ns_) return;
  next_refresh_ns_ = now + kRefreshNs;
  // Nothing of it shows while the window is not seen (unmapped, minimised, covered): not even
  // the file's position is asked for. It is brought up to date once seen again.
  if (!force && !window_.Seen()) return;
  StripText text = StripTextOf(FactsOf(facts, now));
  if (drawn_ && text == shown_text_) return;
  DrawStrip(text, image_);
  shown_text_ = std::move(text);
  drawn_ = true;
  if (!shown_) return;
  window_.StripChanged();
  // A picture that is changing takes the strip along in its next present; a still one (a pause,
  // a wait) does not come, so the strip shows alone.
  if (!ScreenChanged) window_.ShowStrip();
}

int64_t DesktopStrip::WakeNs() const {
  int64_t at = INT64_MAX;
  if (!shown_ || !drawn_ || !window_.Seen()) return at;
  // A note shown goes at its time (at a refresh: never before the next).
  if (!shown_text_.hint.empty() && shown_text_.hint != kStripHint) {
    at = std::max(note_until_ns_, next_refresh_ns_);
  }
  const bool clock = !shown_text_.position.empty() && !shown_text_.bar;
  if (clock) at = std::min(at, next_refresh_ns_);
  return at;
}

void DesktopStrip::Toggle(const StripFacts& facts, int64_t now) {
  shown_ = !shown_;
  if (shown_) Refresh(facts, now, true);
  window_.SetStrip(shown_ ? &image_ : nullptr);
}

void DesktopStrip::SeekSeconds(int seconds, const StripFacts& facts, int64_t now) {
  if (!input_.seekable()) {
    Note(facts.source_known ? "no seeking in a stream" : "no file yet", facts, now);
    return;
  }
  input_.SeekSeconds(seconds, facts.pace);
  Refresh(facts, now, true);
}

void DesktopStrip::SavePicture(const Framebuffer& fb, const StripFacts& facts, int64_t now) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const PictureSaved saved =
      SavePictureIn(start_folder_.empty() ? "." : start_folder_, local, fb.pixels.data());
  if (saved.ok) {
    Note("picture saved: " + saved.path, facts, now);
  } else {
    Note("picture not saved: " + saved.path + ": " + saved.error, facts, now);
  }
}

void DesktopStrip::Note(std::string note, const StripFacts& facts, int64_t now) {
  note_ = std::move(note);
  note_until_ns_ = now + kNoteNs;
  Refresh(facts, now, true);
}

std::optional<std::string> DesktopStrip::TakeDrop() {
  std::optional<std::string> drop = std::move(drop_);
  drop_.reset();
  return drop;
}

void DesktopStrip::StripPointer(double x, double y, bool drag) {
  if (!input_.seekable()) return;
  // A drag seeks only when it began on the bar.
  if (!drag) dragging_ = kStripBarTarget.Holds(x, y);
  if (!dragging_) return;
  pointer_seek_ = StripBarFraction(x);
}

void DesktopStrip::FileDropped(const char* path) {
  // Of several files dropped at once (they come in one go), the first, as the page takes it.
  if (!drop_) drop_ = path;
}

}  // namespace platform
