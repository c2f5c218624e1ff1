// The terminal's alternate screen, from its terminfo entry: the program's text screen lives there
// while it runs, and the user's own screen comes back as it was at the end, as with a pager or
// an editor.
#pragma once

#include <string>

namespace platform {

struct ScreenSwitch {
  std::string enter;  // both empty where the terminal has no alternate screen
  std::string leave;
};

// The switch for the terminal type `term` (smcup and rmcup, without padding).
ScreenSwitch AlternateScreen(const char* term);

// A terminfo string as bytes to write: the padding marks ("$<5>", "$<2*/>") taken out.
std::string WithoutPadding(const char* capability);

}  // namespace platform
