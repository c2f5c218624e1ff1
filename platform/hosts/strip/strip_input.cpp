#include "platform/hosts/strip/strip_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/hosts/strip/seek_steps.h"
#include "platform/sources/dos_files.h"

namespace platform {

void StripInput::InputBegins(bool regular, int64_t now_ns) {
  regular_ = regular;
  handle_ = -1;
  ended_ = false;
  unread_ = 0;
  began_ns_ = now_ns;
}

void StripInput::Forget() {
  regular_ = false;
  handle_ = -1;
  ended_ = false;
  unread_ = 0;
  began_ns_ = 0;
}

int64_t StripInput::Size() const {
  struct stat st;
  return fstat(handle_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

void StripInput::Fill(StripFacts& facts, int64_t now_ns) const {
  facts.regular = seekable();
  if (facts.regular) {
    facts.size = Size();
    const off_t at = lseek(handle_, 0, SEEK_CUR);
    facts.position = at < 0 ? 0 : static_cast<int64_t>(at) - unread_;
  }
  facts.elapsed_ms = began_ns_ > 0 ? (now_ns - began_ns_) / 1'000'000 : 0;
  facts.ended = ended_;
}

bool StripInput::SeekTo(int64_t offset) {
  if (lseek(handle_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  DosHandleMoved(handle_);  // its end, if the file stood there, is looked for again at once
  ended_ = false;
  return true;
}

bool StripInput::SeekToFraction(double fraction) {
  return seekable() && SeekTo(platform::SeekToFraction(fraction, Size()));
}

bool StripInput::SeekSeconds(int seconds, Pace pace) {
  if (!seekable()) return false;
  const off_t at = lseek(handle_, 0, SEEK_CUR);
  if (at < 0) return false;
  // Full speed and a live pace have no rate of their own for a file: the file's.
  const Pace rate = pace > 0 ? pace : kFilePace;
  return SeekTo(SeekBy(static_cast<int64_t>(at), seconds * rate, Size()));
}

}  // namespace platform
