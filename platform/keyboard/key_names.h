// Key names for the replay tool's KEY lines.
//
// A single printable character other than the blank stands for itself: the keystroke the US
// keyboard gives for it ('P' is Shift+P). Otherwise a name: Space, Enter, Esc, Backspace, Tab,
// Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1..F12; one modifier (Shift+, Ctrl+,
// Alt+) before such a name, a letter, a digit or an unshifted punctuation key (Alt+X, Ctrl+F5,
// Alt+=); Ctrl+Break; Num:N for the raw character code N (0..255) as {N, 0}. Names ignore case
// (a lone character does not). Each delivers what int 16h fn 00h delivers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keystroke.h"

namespace platform {

// nullopt for a name that is not one of the above.
std::optional<KeyEvent> KeyByName(std::string_view name);

// Every accepted name but Num:N, in its canonical spelling, with what it delivers:
// "Alt+X 0 45" (extended), "q 113" (ordinary), "F11 -" (nothing), "Ctrl+Break 3 break".
std::vector<std::string> KeyListLines();

}  // namespace platform
