// `lumatrel --render` runs in a companion program, lumatrel-render, which alone links FFmpeg's
// libraries: the desktop program starts without loading them, and a system may install it without
// them. The companion is found beside the running program (a build tree) or in the install's
// libexec folder, by the running program's own place, then by the configured prefix.
#pragma once

#include <string>
#include <vector>

// Where the companion may be, in the order looked at; `self` is the running program's path.
std::vector<std::string> RenderCompanionPlaces(const std::string& self);

// Replaces this process with the companion, given the same arguments. Returns only when no
// companion could be started, after one line on standard error saying what to install; the
// result is then the exit status.
int RunRenderCompanion(char** argv);
