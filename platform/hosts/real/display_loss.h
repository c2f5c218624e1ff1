// The display going away under the window, on any window system: the terminal is given back
// first, then one line goes to standard error, "lumatrel: lost the display (WHY)", and the
// process ends with `code` (255 when the window alone was destroyed, as a close; 1 otherwise).
#pragma once

namespace platform {

[[noreturn]] void ReportLostDisplay(const char* why, int code);

}  // namespace platform
