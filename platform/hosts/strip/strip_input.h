// What a host's strip knows of the samples' source, and the seeking it offers: a regular file's
// handle, its size and the bytes the program has taken (the file's position less what its last
// read left unread), the time since a stream began, the end of the data. Told by the host's
// markers (host.h); the position moves only from the host's own calls, so always between two of
// the program's reads, and only to the start of one of its 128-byte blocks (seek_steps.h).
#pragma once

#include <cstdint>

#include "platform/hosts/strip/strip_text.h"

namespace platform {

class StripInput {
 public:
  void InputBegins(bool regular, int64_t now_ns);
  void SeekableInput(int handle) { handle_ = handle; }
  void SamplesRead(int n) { unread_ = n > 0 ? n : 0; }
  void SampleTaken(bool ended) {
    ended_ = ended;
    if (!ended && unread_ > 0) --unread_;
  }
  // A fresh run: nothing of the last one's input is kept.
  void Forget();

  bool seekable() const { return regular_ && handle_ >= 0; }
  // Fills the facts of the source: regular, position, size, elapsed, ended.
  void Fill(StripFacts& facts, int64_t now_ns) const;

  // To the block nearest `fraction` of the file; `seconds` on (back when negative) at `pace`
  // (the file's pace at full speed). False when there is nothing to seek.
  bool SeekToFraction(double fraction);
  bool SeekSeconds(int seconds, Pace pace);

 private:
  bool SeekTo(int64_t offset);
  int64_t Size() const;

  bool regular_ = false;
  int handle_ = -1;  // the regular file's, while it can be seeked
  bool ended_ = false;
  int unread_ = 0;  // bytes of the program's last read it has not taken yet
  int64_t began_ns_ = 0;
};

}  // namespace platform
