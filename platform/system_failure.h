// The system's own words for what failed behind the program's last report (a file that could not
// be opened or read, a window that could not be opened), kept for the real program's closing line
// on standard error. The program's reports stay exactly as they are; this only adds to them.
#pragma once

#include <string>

namespace platform {

// Keeps `words` (e.g. "nosuch.voc: No such file or directory") with the exit code the failure
// leads to, replacing what was kept before.
void NoteSystemFailure(int exit_code, std::string words);
// The words kept for a program that ended with `exit_code`, or "" when none belong to it; forgets
// them.
std::string TakeSystemFailure(int exit_code);

}  // namespace platform
