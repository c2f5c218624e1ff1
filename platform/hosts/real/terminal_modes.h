// What the program asks of the terminal for as long as it runs, each with the bytes that give
// the terminal its own setting back. The enter bytes go out once raw mode is set (and again on
// SIGCONT); the leave bytes, last mode first, just before the saved tty mode is put back, on
// every way out. A terminal that does not know a sequence ignores it.
//
// Two kinds: the fixed modes below, the same for every terminal, and the modes that depend on
// the terminal's type (its alternate screen, from terminfo), added at start before the terminal
// is opened. The added ones are entered first and left last: the fixed ones apply on the screen
// they bring.
#pragma once

#include <string_view>

namespace platform {

struct TerminalMode {
  const char* enter;
  const char* leave;
};

inline constexpr TerminalMode kTerminalModes[] = {
    // Meta (1036) and Alt (1039) send an Esc prefix: xterm's default, the eighth bit, arrives as
    // a UTF-8 character in a UTF-8 locale and Alt+letter is lost. Saved first (XTSAVE) and
    // restored (XTRESTORE), so a user's own setting survives.
    {"\x1b[?1036;1039s\x1b[?1036;1039h", "\x1b[?1036;1039r"},
    // Auto-wrap off (DECAWM): the text is placed cell by cell and cut at the terminal's width,
    // so a terminal narrower than 80 columns never wraps it onto another row. Saved first and
    // restored after (XTSAVE, XTRESTORE), so a user's own "off" survives where the terminal
    // keeps saved modes (xterm and rxvt do); where it does not, the restore does nothing and the
    // wrap is on, as terminals start, unless the terminal reported it off (kWrapOffAgain).
    {"\x1b[?7s\x1b[?7l", "\x1b[?7h\x1b[?7r"},
};

// After every leave bytes, where the terminal reported the user's auto-wrap off at start
// (terminal_answers.h): for the terminals that report modes but keep no saved ones.
inline constexpr std::string_view kWrapOffAgain = "\x1b[?7l";

// Adds a mode of this terminal; false when the fixed room for them is used up (the mode is then
// not used at all). The room is fixed so that a signal handler reads it without allocating.
bool AddTerminalMode(std::string_view enter, std::string_view leave);
// The added modes' enter bytes in the order added, and their leave bytes in the reverse order.
std::string_view AddedEnterBytes();
std::string_view AddedLeaveBytes();
// No added modes (for tests).
void ClearAddedTerminalModes();

}  // namespace platform
