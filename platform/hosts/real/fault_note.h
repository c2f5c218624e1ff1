// A crash while the window system's library does something of ours (the window opening): SDL
// and the libraries under it have been seen to crash on a compositor they do not expect. The
// process still ends as the signal would, but first says in one line what failed and what to
// try, on the user's standard error, once the terminal is given back.
#pragma once

namespace platform {

// From now on a crash is told as `what` failing (a string that outlives the note), with
// `try_instead` (an environment setting, or null) as the thing to try.
void SetFaultNote(const char* what, const char* try_instead);
void ClearFaultNote();
// From the handler of a crash signal (safe there): the one line, if a note is set.
void WriteFaultNote(int sig);

}  // namespace platform
