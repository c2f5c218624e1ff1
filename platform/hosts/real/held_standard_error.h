// What libraries write to standard error while the window or the sound starts (SDL, libdecor,
// Mesa, the audio libraries): the terminal is raw then, and their lines would land in the
// user's screen as a staircase. While held, standard error goes to an unnamed file instead; its
// last line can be told in the one line of a failed start.
#pragma once

#include <string>

namespace platform {

class HeldStandardError {
 public:
  HeldStandardError();
  ~HeldStandardError();  // standard error is the user's again
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // The last line written while held, without its line end and control characters ("" when
  // nothing was written).
  std::string LastLine() const;

 private:
  int saved_ = -1;  // standard error as it was
  int held_ = -1;   // the file that takes it meanwhile
};

// The user's standard error, also while one is held: for a line written from a signal handler.
int UserStandardError();

}  // namespace platform
