// The pace the user chooses, as the host keys step it. Before the samples' first read it is the
// pace they will start at: the one asked for, else by what they come from (a regular file
// kFilePace; a pipe, FIFO, device or microphone kFullPace: it keeps its own time and must never
// fall behind it).
#pragma once

#include <optional>

#include "platform/pace/pace_ladder.h"

namespace platform {

class PaceChoice {
 public:
  void SetStarting(std::optional<Pace> pace) { starting_ = pace; }
  bool source_known() const { return source_known_; }
  // What the keys step and the title shows.
  Pace current() const { return source_known_ ? pace_ : starting_.value_or(kFilePace); }
  // At the samples' first read: the pace they start at (`stream` for anything but a regular
  // file: full, or kLivePace where the host follows a live source).
  Pace Begin(bool regular, Pace stream = kFullPace) {
    source_known_ = true;
    pace_ = starting_.value_or(regular ? kFilePace : stream);
    return pace_;
  }
  // A new pace from a key. True when it applies from now on, false when it waits for the
  // samples' first read.
  bool Change(Pace pace) {
    if (!source_known_) {
      starting_ = pace;
      return false;
    }
    pace_ = pace;
    return true;
  }

 private:
  std::optional<Pace> starting_;
  Pace pace_ = kFullPace;
  bool source_known_ = false;
};

}  // namespace platform
