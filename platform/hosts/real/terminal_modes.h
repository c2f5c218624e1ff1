// What the program asks of the terminal for as long as it runs, each with the bytes that give
// the terminal its own setting back. The enter bytes go out once raw mode is set (and again on
// SIGCONT); the leave bytes, last mode first, just before the saved tty mode is put back, on
// every way out. A terminal that does not know a sequence ignores it.
#pragma once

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
};

}  // namespace platform
