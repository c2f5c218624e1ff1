// The 101/102-key PC keyboard and what the BIOS keyboard read (int 16h, function 00h) gets from
// each of its keys.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard/keystroke.h"

namespace platform {

// Every physical key, by position, row by row.
// clang-format off
enum class PcKey : uint8_t {
  // Function row
  kEsc, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kPrintScreen, kScrollLock, kPause,
  // Number row
  kBackquote, kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9,
  kDigit0, kMinus, kEquals, kBackspace,
  // Upper letter row
  kTab, kQ, kW, kE, kR, kT, kY, kU, kI, kO, kP, kLeftBracket, kRightBracket, kBackslash,
  // Home row
  kCapsLock, kA, kS, kD, kF, kG, kH, kJ, kK, kL, kSemicolon, kQuote, kEnter,
  // Lower letter row; kNonUsBackslash is the 102nd key, left of Z
  kLeftShift, kNonUsBackslash, kZ, kX, kC, kV, kB, kN, kM, kComma, kPeriod, kSlash, kRightShift,
  // Space row
  kLeftCtrl, kLeftAlt, kSpace, kRightAlt, kRightCtrl,
  // Gray editing and cursor keys between the main block and the keypad
  kInsert, kHome, kPageUp, kDelete, kEnd, kPageDown, kUp, kLeft, kDown, kRight,
  // Numeric keypad
  kNumLock, kKpDivide, kKpMultiply, kKpMinus, kKp7, kKp8, kKp9, kKpPlus, kKp4, kKp5, kKp6,
  kKp1, kKp2, kKp3, kKpEnter, kKp0, kKpPeriod,
};
// clang-format on

inline constexpr int kPcKeyCount = static_cast<int>(PcKey::kKpPeriod) + 1;

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// What a press of `key` puts where int 16h fn 00h reads it. Alt outranks Ctrl, Ctrl outranks
// Shift. Caps Lock is not modelled; Alt+keypad digits (which build a character code that arrives
// when Alt is let go) deliver nothing at the press.
KeyEvent BiosKeyEvent(PcKey key, KeyMods mods, bool num_lock = false);

// The scan code the keyboard sends for the key's position (after any E0 prefix).
uint8_t MakeCode(PcKey key);

// A press at `position` on a keyboard whose layout prints `letter` ('a'..'z', 0 for none) on
// that key: a letter on a typing key types that letter with the position's scan code (so
// AZERTY's A position gives 'a' with the Q position's scan code); anything else is the position's.
KeyEvent LayoutKeyEvent(PcKey position, char letter, KeyMods mods, bool num_lock);

// The key of the US main block that types `c` (0x20..0x7E), and whether Shift is needed.
struct TypedKey {
  PcKey key;
  bool shift;
};
std::optional<TypedKey> UsKeyForChar(char c);
// What typing `c` (0x20..0x7E) on the US keyboard delivers; nothing for other codes.
KeyEvent TypedCharEvent(char c);
// What a terminal delivers for the byte `c` typed there: TypedCharEvent for 0x20..0x7E, the byte
// itself as an ordinary key from 0x80 on (a UTF-8 character comes byte by byte); nothing for the
// control characters and DEL.
KeyEvent TypedByteEvent(uint8_t c);

}  // namespace platform
