#include "platform/keyboard/pc_keyboard.h"

#include <iterator>

namespace platform {
namespace {

// One cell: what one key in one shift state gives.
struct Code {
  enum class Via : uint8_t {
    kNone,          // the BIOS stores nothing (or acts at once: Pause, PrtSc, Alt+keypad digits)
    kRead,          // function 00h returns it
    kEnhancedOnly,  // only function 10h returns it; function 00h throws it away
    kBreak,         // Ctrl+Break
  };
  Via via;
  uint8_t ascii;
  uint8_t scan;
};

// A character key: ascii and scan.
constexpr Code C(uint8_t ascii, uint8_t scan) {
  return {Code::Via::kRead, ascii, scan};
}
// An extended key: ascii 0, so ReadKey returns 0 and then the scan code.
constexpr Code X(uint8_t scan) {
  return {Code::Via::kRead, 0, scan};
}
// A combination only the enhanced read reports (kept for reference; fn 00h delivers nothing).
constexpr Code E(uint8_t scan) {
  return {Code::Via::kEnhancedOnly, 0, scan};
}
constexpr Code none{Code::Via::kNone, 0, 0};
constexpr Code brk{Code::Via::kBreak, 3, 0};

struct KeyRow {
  PcKey key;
  uint8_t make;  // scan code of the position
  bool num_pad;  // Num Lock swaps the normal and shift columns
  Code normal, shift, ctrl, alt;
};

constexpr bool NL = true;   // a keypad key Num Lock turns into a digit
constexpr bool no = false;  // every other key

// Gray keys give fn 00h the same (0, scan) as their keypad twins: the E0 the enhanced read
// reports in place of ascii is turned into 0. Keypad Enter and keypad / come as the main keys'
// codes for the same reason.
// clang-format off
constexpr KeyRow kRows[] = {
  // key                    make  NL  normal          shift           ctrl            alt
  {PcKey::kEsc,             0x01, no, C(0x1B, 0x01),  C(0x1B, 0x01),  C(0x1B, 0x01),  E(0x01)},
  {PcKey::kF1,              0x3B, no, X(0x3B),        X(0x54),        X(0x5E),        X(0x68)},
  {PcKey::kF2,              0x3C, no, X(0x3C),        X(0x55),        X(0x5F),        X(0x69)},
  {PcKey::kF3,              0x3D, no, X(0x3D),        X(0x56),        X(0x60),        X(0x6A)},
  {PcKey::kF4,              0x3E, no, X(0x3E),        X(0x57),        X(0x61),        X(0x6B)},
  {PcKey::kF5,              0x3F, no, X(0x3F),        X(0x58),        X(0x62),        X(0x6C)},
  {PcKey::kF6,              0x40, no, X(0x40),        X(0x59),        X(0x63),        X(0x6D)},
  {PcKey::kF7,              0x41, no, X(0x41),        X(0x5A),        X(0x64),        X(0x6E)},
  {PcKey::kF8,              0x42, no, X(0x42),        X(0x5B),        X(0x65),        X(0x6F)},
  {PcKey::kF9,              0x43, no, X(0x43),        X(0x5C),        X(0x66),        X(0x70)},
  {PcKey::kF10,             0x44, no, X(0x44),        X(0x5D),        X(0x67),        X(0x71)},
  {PcKey::kF11,             0x57, no, E(0x85),        E(0x87),        E(0x89),        E(0x8B)},
  {PcKey::kF12,             0x58, no, E(0x86),        E(0x88),        E(0x8A),        E(0x8C)},
  // PrtSc prints the screen; with Alt it is SysReq; only Ctrl+PrtSc is a keystroke.
  {PcKey::kPrintScreen,     0x37, no, none,           none,           X(0x72),        none},
  {PcKey::kScrollLock,      0x46, no, none,           none,           none,           none},
  {PcKey::kPause,           0x45, no, none,           none,           brk,            none},

  {PcKey::kBackquote,       0x29, no, C('`', 0x29),   C('~', 0x29),   none,           E(0x29)},
  {PcKey::kDigit1,          0x02, no, C('1', 0x02),   C('!', 0x02),   none,           X(0x78)},
  {PcKey::kDigit2,          0x03, no, C('2', 0x03),   C('@', 0x03),   C(0x00, 0x03),  X(0x79)},
  {PcKey::kDigit3,          0x04, no, C('3', 0x04),   C('#', 0x04),   none,           X(0x7A)},
  {PcKey::kDigit4,          0x05, no, C('4', 0x05),   C('$', 0x05),   none,           X(0x7B)},
  {PcKey::kDigit5,          0x06, no, C('5', 0x06),   C('%', 0x06),   none,           X(0x7C)},
  {PcKey::kDigit6,          0x07, no, C('6', 0x07),   C('^', 0x07),   C(0x1E, 0x07),  X(0x7D)},
  {PcKey::kDigit7,          0x08, no, C('7', 0x08),   C('&', 0x08),   none,           X(0x7E)},
  {PcKey::kDigit8,          0x09, no, C('8', 0x09),   C('*', 0x09),   none,           X(0x7F)},
  {PcKey::kDigit9,          0x0A, no, C('9', 0x0A),   C('(', 0x0A),   none,           X(0x80)},
  {PcKey::kDigit0,          0x0B, no, C('0', 0x0B),   C(')', 0x0B),   none,           X(0x81)},
  {PcKey::kMinus,           0x0C, no, C('-', 0x0C),   C('_', 0x0C),   C(0x1F, 0x0C),  X(0x82)},
  {PcKey::kEquals,          0x0D, no, C('=', 0x0D),   C('+', 0x0D),   none,           X(0x83)},
  {PcKey::kBackspace,       0x0E, no, C(0x08, 0x0E),  C(0x08, 0x0E),  C(0x7F, 0x0E),  E(0x0E)},

  {PcKey::kTab,             0x0F, no, C(0x09, 0x0F),  X(0x0F),        E(0x94),        E(0xA5)},
  {PcKey::kQ,               0x10, no, C('q', 0x10),   C('Q', 0x10),   C(0x11, 0x10),  X(0x10)},
  {PcKey::kW,               0x11, no, C('w', 0x11),   C('W', 0x11),   C(0x17, 0x11),  X(0x11)},
  {PcKey::kE,               0x12, no, C('e', 0x12),   C('E', 0x12),   C(0x05, 0x12),  X(0x12)},
  {PcKey::kR,               0x13, no, C('r', 0x13),   C('R', 0x13),   C(0x12, 0x13),  X(0x13)},
  {PcKey::kT,               0x14, no, C('t', 0x14),   C('T', 0x14),   C(0x14, 0x14),  X(0x14)},
  {PcKey::kY,               0x15, no, C('y', 0x15),   C('Y', 0x15),   C(0x19, 0x15),  X(0x15)},
  {PcKey::kU,               0x16, no, C('u', 0x16),   C('U', 0x16),   C(0x15, 0x16),  X(0x16)},
  {PcKey::kI,               0x17, no, C('i', 0x17),   C('I', 0x17),   C(0x09, 0x17),  X(0x17)},
  {PcKey::kO,               0x18, no, C('o', 0x18),   C('O', 0x18),   C(0x0F, 0x18),  X(0x18)},
  {PcKey::kP,               0x19, no, C('p', 0x19),   C('P', 0x19),   C(0x10, 0x19),  X(0x19)},
  {PcKey::kLeftBracket,     0x1A, no, C('[', 0x1A),   C('{', 0x1A),   C(0x1B, 0x1A),  E(0x1A)},
  {PcKey::kRightBracket,    0x1B, no, C(']', 0x1B),   C('}', 0x1B),   C(0x1D, 0x1B),  E(0x1B)},
  {PcKey::kBackslash,       0x2B, no, C('\\', 0x2B),  C('|', 0x2B),   C(0x1C, 0x2B),  E(0x2B)},

  {PcKey::kCapsLock,        0x3A, no, none,           none,           none,           none},
  {PcKey::kA,               0x1E, no, C('a', 0x1E),   C('A', 0x1E),   C(0x01, 0x1E),  X(0x1E)},
  {PcKey::kS,               0x1F, no, C('s', 0x1F),   C('S', 0x1F),   C(0x13, 0x1F),  X(0x1F)},
  {PcKey::kD,               0x20, no, C('d', 0x20),   C('D', 0x20),   C(0x04, 0x20),  X(0x20)},
  {PcKey::kF,               0x21, no, C('f', 0x21),   C('F', 0x21),   C(0x06, 0x21),  X(0x21)},
  {PcKey::kG,               0x22, no, C('g', 0x22),   C('G', 0x22),   C(0x07, 0x22),  X(0x22)},
  {PcKey::kH,               0x23, no, C('h', 0x23),   C('H', 0x23),   C(0x08, 0x23),  X(0x23)},
  {PcKey::kJ,               0x24, no, C('j', 0x24),   C('J', 0x24),   C(0x0A, 0x24),  X(0x24)},
  {PcKey::kK,               0x25, no, C('k', 0x25),   C('K', 0x25),   C(0x0B, 0x25),  X(0x25)},
  {PcKey::kL,               0x26, no, C('l', 0x26),   C('L', 0x26),   C(0x0C, 0x26),  X(0x26)},
  {PcKey::kSemicolon,       0x27, no, C(';', 0x27),   C(':', 0x27),   none,           E(0x27)},
  {PcKey::kQuote,           0x28, no, C('\'', 0x28),  C('"', 0x28),   none,           E(0x28)},
  {PcKey::kEnter,           0x1C, no, C(0x0D, 0x1C),  C(0x0D, 0x1C),  C(0x0A, 0x1C),  E(0x1C)},

  {PcKey::kLeftShift,       0x2A, no, none,           none,           none,           none},
  {PcKey::kNonUsBackslash,  0x56, no, C('\\', 0x56),  C('|', 0x56),   none,           none},
  {PcKey::kZ,               0x2C, no, C('z', 0x2C),   C('Z', 0x2C),   C(0x1A, 0x2C),  X(0x2C)},
  {PcKey::kX,               0x2D, no, C('x', 0x2D),   C('X', 0x2D),   C(0x18, 0x2D),  X(0x2D)},
  {PcKey::kC,               0x2E, no, C('c', 0x2E),   C('C', 0x2E),   C(0x03, 0x2E),  X(0x2E)},
  {PcKey::kV,               0x2F, no, C('v', 0x2F),   C('V', 0x2F),   C(0x16, 0x2F),  X(0x2F)},
  {PcKey::kB,               0x30, no, C('b', 0x30),   C('B', 0x30),   C(0x02, 0x30),  X(0x30)},
  {PcKey::kN,               0x31, no, C('n', 0x31),   C('N', 0x31),   C(0x0E, 0x31),  X(0x31)},
  {PcKey::kM,               0x32, no, C('m', 0x32),   C('M', 0x32),   C(0x0D, 0x32),  X(0x32)},
  {PcKey::kComma,           0x33, no, C(',', 0x33),   C('<', 0x33),   none,           E(0x33)},
  {PcKey::kPeriod,          0x34, no, C('.', 0x34),   C('>', 0x34),   none,           E(0x34)},
  {PcKey::kSlash,           0x35, no, C('/', 0x35),   C('?', 0x35),   none,           E(0x35)},
  {PcKey::kRightShift,      0x36, no, none,           none,           none,           none},

  {PcKey::kLeftCtrl,        0x1D, no, none,           none,           none,           none},
  {PcKey::kLeftAlt,         0x38, no, none,           none,           none,           none},
  {PcKey::kSpace,           0x39, no, C(' ', 0x39),   C(' ', 0x39),   C(' ', 0x39),   C(' ', 0x39)},
  {PcKey::kRightAlt,        0x38, no, none,           none,           none,           none},
  {PcKey::kRightCtrl,       0x1D, no, none,           none,           none,           none},

  {PcKey::kInsert,          0x52, no, X(0x52),        X(0x52),        E(0x92),        E(0xA2)},
  {PcKey::kHome,            0x47, no, X(0x47),        X(0x47),        X(0x77),        E(0x97)},
  {PcKey::kPageUp,          0x49, no, X(0x49),        X(0x49),        X(0x84),        E(0x99)},
  {PcKey::kDelete,          0x53, no, X(0x53),        X(0x53),        E(0x93),        E(0xA3)},
  {PcKey::kEnd,             0x4F, no, X(0x4F),        X(0x4F),        X(0x75),        E(0x9F)},
  {PcKey::kPageDown,        0x51, no, X(0x51),        X(0x51),        X(0x76),        E(0xA1)},
  {PcKey::kUp,              0x48, no, X(0x48),        X(0x48),        E(0x8D),        E(0x98)},
  {PcKey::kLeft,            0x4B, no, X(0x4B),        X(0x4B),        X(0x73),        E(0x9B)},
  {PcKey::kDown,            0x50, no, X(0x50),        X(0x50),        E(0x91),        E(0xA0)},
  {PcKey::kRight,           0x4D, no, X(0x4D),        X(0x4D),        X(0x74),        E(0x9D)},

  // Alt with a keypad digit builds a character code; nothing enters at the press.
  {PcKey::kNumLock,         0x45, no, none,           none,           none,           none},
  {PcKey::kKpDivide,        0x35, no, C('/', 0x35),   C('/', 0x35),   E(0x95),        E(0xA4)},
  {PcKey::kKpMultiply,      0x37, no, C('*', 0x37),   C('*', 0x37),   E(0x96),        E(0x37)},
  {PcKey::kKpMinus,         0x4A, no, C('-', 0x4A),   C('-', 0x4A),   E(0x8E),        E(0x4A)},
  {PcKey::kKp7,             0x47, NL, X(0x47),        C('7', 0x47),   X(0x77),        none},
  {PcKey::kKp8,             0x48, NL, X(0x48),        C('8', 0x48),   E(0x8D),        none},
  {PcKey::kKp9,             0x49, NL, X(0x49),        C('9', 0x49),   X(0x84),        none},
  {PcKey::kKpPlus,          0x4E, no, C('+', 0x4E),   C('+', 0x4E),   E(0x90),        E(0x4E)},
  {PcKey::kKp4,             0x4B, NL, X(0x4B),        C('4', 0x4B),   X(0x73),        none},
  {PcKey::kKp5,             0x4C, NL, E(0x4C),        C('5', 0x4C),   E(0x8F),        none},
  {PcKey::kKp6,             0x4D, NL, X(0x4D),        C('6', 0x4D),   X(0x74),        none},
  {PcKey::kKp1,             0x4F, NL, X(0x4F),        C('1', 0x4F),   X(0x75),        none},
  {PcKey::kKp2,             0x50, NL, X(0x50),        C('2', 0x50),   E(0x91),        none},
  {PcKey::kKp3,             0x51, NL, X(0x51),        C('3', 0x51),   X(0x76),        none},
  {PcKey::kKpEnter,         0x1C, no, C(0x0D, 0x1C),  C(0x0D, 0x1C),  C(0x0A, 0x1C),  E(0xA6)},
  {PcKey::kKp0,             0x52, NL, X(0x52),        C('0', 0x52),   E(0x92),        none},
  {PcKey::kKpPeriod,        0x53, NL, X(0x53),        C('.', 0x53),   E(0x93),        none},
};
// clang-format on

constexpr bool RowsInKeyOrder() {
  if (std::size(kRows) != static_cast<size_t>(kPcKeyCount)) return false;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (static_cast<size_t>(kRows[i].key) != i) return false;
  }
  return true;
}
static_assert(RowsInKeyOrder(), "kRows must hold one row per PcKey, in PcKey order");

const KeyRow* RowOf(PcKey key) {
  auto i = static_cast<size_t>(key);
  return i < std::size(kRows) ? &kRows[i] : nullptr;
}

KeyEvent ToEvent(Code code) {
  KeyEvent event;
  switch (code.via) {
    case Code::Via::kRead:
      event.kind = KeyEvent::Kind::kKeystroke;
      break;
    case Code::Via::kBreak:
      event.kind = KeyEvent::Kind::kBreak;
      break;
    case Code::Via::kNone:
    case Code::Via::kEnhancedOnly:
      return event;
  }
  event.stroke = {code.ascii, code.scan};
  return event;
}

}  // namespace

KeyEvent BiosKeyEvent(PcKey key, KeyMods mods, bool num_lock) {
  const KeyRow* row = RowOf(key);
  if (!row) return {};
  if (mods.alt) return ToEvent(row->alt);
  if (mods.ctrl) return ToEvent(row->ctrl);
  const bool shifted = mods.shift != (num_lock && row->num_pad);
  return ToEvent(shifted ? row->shift : row->normal);
}

KeyEvent TypedCharEvent(char c) {
  const auto typed = UsKeyForChar(c);
  if (!typed) return {};
  return BiosKeyEvent(typed->key, {.shift = typed->shift});
}

KeyEvent TypedByteEvent(uint8_t c) {
  if (c >= 0x80) return {KeyEvent::Kind::kKeystroke, {c, 0}};
  return TypedCharEvent(static_cast<char>(c));
}

uint8_t MakeCode(PcKey key) {
  const KeyRow* row = RowOf(key);
  return row ? row->make : 0;
}

namespace {

// A key of the typing block, whose scan code a letter of another layout can take.
bool IsTypingKey(PcKey key) {
  const KeyEvent plain = BiosKeyEvent(key, {});
  return plain.kind == KeyEvent::Kind::kKeystroke && plain.stroke.ascii > 0x20 &&
         plain.stroke.ascii < 0x7F && key < PcKey::kInsert;
}

}  // namespace

KeyEvent LayoutKeyEvent(PcKey position, char letter, KeyMods mods, bool num_lock) {
  if (letter >= 'a' && letter <= 'z' && IsTypingKey(position)) {
    const auto typed = UsKeyForChar(letter);
    KeyEvent event = BiosKeyEvent(typed->key, mods);
    if (event.kind == KeyEvent::Kind::kKeystroke) event.stroke.scan = MakeCode(position);
    return event;
  }
  return BiosKeyEvent(position, mods, num_lock);
}

std::optional<TypedKey> UsKeyForChar(char c) {
  const auto ascii = static_cast<uint8_t>(c);
  if (ascii < 0x20 || ascii > 0x7E) return std::nullopt;
  // The main block comes first in the table, so the keypad's + - * / . never win.
  for (const KeyRow& row : kRows) {
    if (row.normal.via == Code::Via::kRead && row.normal.ascii == ascii) {
      return TypedKey{row.key, false};
    }
    if (row.shift.via == Code::Via::kRead && row.shift.ascii == ascii) {
      return TypedKey{row.key, true};
    }
  }
  return std::nullopt;
}

}  // namespace platform
