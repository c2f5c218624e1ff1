#include "platform/keyboard/pc_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Break;
using keyboard_test::Extended;
using keyboard_test::Key;
using keyboard_test::Nothing;
using keyboard_test::Show;
using platform::BiosKeyEvent;
using platform::KeyEvent;
using platform::KeyMods;
using platform::PcKey;

constexpr KeyMods kPlain{};
constexpr KeyMods kShift{.shift = true};
constexpr KeyMods kCtrl{.ctrl = true};
constexpr KeyMods kAlt{.alt = true};

struct Case {
  const char* what;
  PcKey key;
  KeyMods mods;
  bool num_lock;
  KeyEvent expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Show(BiosKeyEvent(c.key, c.mods, c.num_lock)), Show(c.expected)) << c.what;
  }
}

PcKey At(PcKey first, int offset) {
  return static_cast<PcKey>(static_cast<int>(first) + offset);
}

TEST(BiosKeyEvent, ExtendedCodesThePlatformRelyOn) {
  ExpectCases({
      {"F8", PcKey::kF8, kPlain, false, Extended(66)},
      {"Right", PcKey::kRight, kPlain, false, Extended(77)},
      {"Down", PcKey::kDown, kPlain, false, Extended(80)},
      {"PgDn", PcKey::kPageDown, kPlain, false, Extended(81)},
      {"Shift+F1", PcKey::kF1, kShift, false, Extended(84)},
      {"Ctrl+F5", PcKey::kF5, kCtrl, false, Extended(98)},
      {"Ctrl+F6", PcKey::kF6, kCtrl, false, Extended(99)},
      {"Alt+F6", PcKey::kF6, kAlt, false, Extended(109)},
      {"Alt+F9", PcKey::kF9, kAlt, false, Extended(112)},
      {"Alt+F10", PcKey::kF10, kAlt, false, Extended(113)},
      {"Ctrl+Right", PcKey::kRight, kCtrl, false, Extended(116)},
      {"Alt+X", PcKey::kX, kAlt, false, Extended(45)},
      {"Alt+B", PcKey::kB, kAlt, false, Extended(48)},
      {"Alt+N", PcKey::kN, kAlt, false, Extended(49)},
      {"Alt+M", PcKey::kM, kAlt, false, Extended(50)},
  });
}

TEST(BiosKeyEvent, FunctionKeysInEachShiftState) {
  // F1..F10 are 59..68; Shift, Ctrl and Alt move them to 84.., 94.. and 104..
  for (int i = 0; i < 10; ++i) {
    const PcKey key = At(PcKey::kF1, i);
    const auto n = static_cast<uint8_t>(i);
    SCOPED_TRACE("F" + std::to_string(i + 1));
    EXPECT_EQ(Show(BiosKeyEvent(key, kPlain)), Show(Extended(59 + n)));
    EXPECT_EQ(Show(BiosKeyEvent(key, kShift)), Show(Extended(84 + n)));
    EXPECT_EQ(Show(BiosKeyEvent(key, kCtrl)), Show(Extended(94 + n)));
    EXPECT_EQ(Show(BiosKeyEvent(key, kAlt)), Show(Extended(104 + n)));
  }
}

struct Letter {
  char upper;
  PcKey key;
  uint8_t scan;
};

std::vector<Letter> Letters() {
  // The letter rows of the PC keyboard, each numbered on from its first key.
  std::vector<Letter> letters;
  const struct {
    const char* keys;
    PcKey first;
    uint8_t first_scan;
  } rows[] = {{"QWERTYUIOP", PcKey::kQ, 0x10},
              {"ASDFGHJKL", PcKey::kA, 0x1E},
              {"ZXCVBNM", PcKey::kZ, 0x2C}};
  for (const auto& row : rows) {
    for (int i = 0; row.keys[i]; ++i) {
      letters.push_back({row.keys[i], At(row.first, i), static_cast<uint8_t>(row.first_scan + i)});
    }
  }
  return letters;
}

TEST(BiosKeyEvent, LettersInEachShiftState) {
  const auto letters = Letters();
  ASSERT_EQ(letters.size(), 26u);
  for (const Letter& l : letters) {
    SCOPED_TRACE(std::string(1, l.upper));
    const auto upper = static_cast<uint8_t>(l.upper);
    EXPECT_EQ(Show(BiosKeyEvent(l.key, kPlain)), Show(Key(upper + 0x20, l.scan)));
    EXPECT_EQ(Show(BiosKeyEvent(l.key, kShift)), Show(Key(upper, l.scan)));
    EXPECT_EQ(Show(BiosKeyEvent(l.key, kCtrl)), Show(Key(upper - 0x40, l.scan)));
    EXPECT_EQ(Show(BiosKeyEvent(l.key, kAlt)), Show(Extended(l.scan)));
    EXPECT_EQ(platform::MakeCode(l.key), l.scan);
  }
}

TEST(BiosKeyEvent, DigitRow) {
  // Alt+1..Alt+0 are 120..129, then Alt+- 130 and Alt+= 131.
  const char digits[] = "1234567890";
  for (int i = 0; i < 10; ++i) {
    const PcKey key = At(PcKey::kDigit1, i);
    const auto scan = static_cast<uint8_t>(2 + i);
    SCOPED_TRACE(std::string(1, digits[i]));
    EXPECT_EQ(Show(BiosKeyEvent(key, kPlain)), Show(Key(static_cast<uint8_t>(digits[i]), scan)));
    EXPECT_EQ(Show(BiosKeyEvent(key, kAlt)), Show(Extended(static_cast<uint8_t>(120 + i))));
  }
  ExpectCases({
      {"Alt+-", PcKey::kMinus, kAlt, false, Extended(130)},
      {"Alt+=", PcKey::kEquals, kAlt, false, Extended(131)},
      {"Shift+1", PcKey::kDigit1, kShift, false, Key('!', 0x02)},
      {"Shift+=", PcKey::kEquals, kShift, false, Key('+', 0x0D)},
      {"Ctrl+2 is NUL", PcKey::kDigit2, kCtrl, false, Key(0, 0x03)},
      {"Ctrl+6 is RS", PcKey::kDigit6, kCtrl, false, Key(0x1E, 0x07)},
      {"Ctrl+- is US", PcKey::kMinus, kCtrl, false, Key(0x1F, 0x0C)},
      {"Ctrl+1 has no code", PcKey::kDigit1, kCtrl, false, Nothing()},
      {"Ctrl+= has no code", PcKey::kEquals, kCtrl, false, Nothing()},
  });
}

TEST(BiosKeyEvent, EditingAndControlKeys) {
  ExpectCases({
      {"Esc", PcKey::kEsc, kPlain, false, Key(27, 0x01)},
      {"Enter", PcKey::kEnter, kPlain, false, Key(13, 0x1C)},
      {"Ctrl+Enter", PcKey::kEnter, kCtrl, false, Key(10, 0x1C)},
      {"Backspace", PcKey::kBackspace, kPlain, false, Key(8, 0x0E)},
      {"Ctrl+Backspace", PcKey::kBackspace, kCtrl, false, Key(0x7F, 0x0E)},
      {"Tab", PcKey::kTab, kPlain, false, Key(9, 0x0F)},
      {"Shift+Tab", PcKey::kTab, kShift, false, Extended(15)},
      {"Space", PcKey::kSpace, kPlain, false, Key(' ', 0x39)},
      {"Alt+Space", PcKey::kSpace, kAlt, false, Key(' ', 0x39)},
      {"Ctrl+[", PcKey::kLeftBracket, kCtrl, false, Key(0x1B, 0x1A)},
      {"Ctrl+]", PcKey::kRightBracket, kCtrl, false, Key(0x1D, 0x1B)},
      {"Ctrl+\\", PcKey::kBackslash, kCtrl, false, Key(0x1C, 0x2B)},
      {"Home", PcKey::kHome, kPlain, false, Extended(71)},
      {"Up", PcKey::kUp, kPlain, false, Extended(72)},
      {"PgUp", PcKey::kPageUp, kPlain, false, Extended(73)},
      {"Left", PcKey::kLeft, kPlain, false, Extended(75)},
      {"End", PcKey::kEnd, kPlain, false, Extended(79)},
      {"Ins", PcKey::kInsert, kPlain, false, Extended(82)},
      {"Del", PcKey::kDelete, kPlain, false, Extended(83)},
      {"Ctrl+PrtSc", PcKey::kPrintScreen, kCtrl, false, Extended(114)},
      {"Ctrl+Left", PcKey::kLeft, kCtrl, false, Extended(115)},
      {"Ctrl+End", PcKey::kEnd, kCtrl, false, Extended(117)},
      {"Ctrl+PgDn", PcKey::kPageDown, kCtrl, false, Extended(118)},
      {"Ctrl+Home", PcKey::kHome, kCtrl, false, Extended(119)},
      {"Ctrl+PgUp", PcKey::kPageUp, kCtrl, false, Extended(132)},
      {"PrtSc prints, no key", PcKey::kPrintScreen, kPlain, false, Nothing()},
      {"Alt+PrtSc is SysReq", PcKey::kPrintScreen, kAlt, false, Nothing()},
  });
}

TEST(BiosKeyEvent, KeysOnlyTheEnhancedReadReportsDeliverNothing) {
  ExpectCases({
      {"F11", PcKey::kF11, kPlain, false, Nothing()},
      {"Shift+F11", PcKey::kF11, kShift, false, Nothing()},
      {"Ctrl+F11", PcKey::kF11, kCtrl, false, Nothing()},
      {"Alt+F11", PcKey::kF11, kAlt, false, Nothing()},
      {"F12", PcKey::kF12, kPlain, false, Nothing()},
      {"Shift+F12", PcKey::kF12, kShift, false, Nothing()},
      {"Ctrl+F12", PcKey::kF12, kCtrl, false, Nothing()},
      {"Alt+F12", PcKey::kF12, kAlt, false, Nothing()},
      {"Alt+Backspace", PcKey::kBackspace, kAlt, false, Nothing()},
      {"Alt+Enter", PcKey::kEnter, kAlt, false, Nothing()},
      {"Alt+Esc", PcKey::kEsc, kAlt, false, Nothing()},
      {"Ctrl+Tab", PcKey::kTab, kCtrl, false, Nothing()},
      {"Alt+Tab", PcKey::kTab, kAlt, false, Nothing()},
      {"Ctrl+Up", PcKey::kUp, kCtrl, false, Nothing()},
      {"Ctrl+Down", PcKey::kDown, kCtrl, false, Nothing()},
      {"Ctrl+Ins", PcKey::kInsert, kCtrl, false, Nothing()},
      {"Ctrl+Del", PcKey::kDelete, kCtrl, false, Nothing()},
      {"Alt+Up", PcKey::kUp, kAlt, false, Nothing()},
      {"Alt+Down", PcKey::kDown, kAlt, false, Nothing()},
      {"Alt+Left", PcKey::kLeft, kAlt, false, Nothing()},
      {"Alt+Right", PcKey::kRight, kAlt, false, Nothing()},
      {"Alt+Home", PcKey::kHome, kAlt, false, Nothing()},
      {"Alt+PgDn", PcKey::kPageDown, kAlt, false, Nothing()},
      {"Alt+[", PcKey::kLeftBracket, kAlt, false, Nothing()},
      {"Alt+;", PcKey::kSemicolon, kAlt, false, Nothing()},
      {"Alt+/", PcKey::kSlash, kAlt, false, Nothing()},
      {"Alt+`", PcKey::kBackquote, kAlt, false, Nothing()},
      {"keypad 5 without Num Lock", PcKey::kKp5, kPlain, false, Nothing()},
      {"Ctrl+keypad 5", PcKey::kKp5, kCtrl, false, Nothing()},
      {"Ctrl+keypad 8", PcKey::kKp8, kCtrl, false, Nothing()},
      {"Ctrl+keypad *", PcKey::kKpMultiply, kCtrl, false, Nothing()},
      {"Ctrl+keypad /", PcKey::kKpDivide, kCtrl, false, Nothing()},
      {"Alt+keypad -", PcKey::kKpMinus, kAlt, false, Nothing()},
      {"Alt+keypad +", PcKey::kKpPlus, kAlt, false, Nothing()},
      {"Alt+keypad Enter", PcKey::kKpEnter, kAlt, false, Nothing()},
  });
}

TEST(BiosKeyEvent, KeypadFollowsNumLock) {
  struct Pad {
    PcKey key;
    char digit;
    uint8_t scan;  // also its cursor key's code
  };
  const Pad pads[] = {
      {PcKey::kKp7, '7', 71},      {PcKey::kKp8, '8', 72}, {PcKey::kKp9, '9', 73},
      {PcKey::kKp4, '4', 75},      {PcKey::kKp6, '6', 77}, {PcKey::kKp1, '1', 79},
      {PcKey::kKp2, '2', 80},      {PcKey::kKp3, '3', 81}, {PcKey::kKp0, '0', 82},
      {PcKey::kKpPeriod, '.', 83},
  };
  for (const Pad& p : pads) {
    SCOPED_TRACE(std::string("keypad ") + p.digit);
    const KeyEvent digit = Key(static_cast<uint8_t>(p.digit), p.scan);
    EXPECT_EQ(Show(BiosKeyEvent(p.key, kPlain, false)), Show(Extended(p.scan)));
    EXPECT_EQ(Show(BiosKeyEvent(p.key, kPlain, true)), Show(digit));
    EXPECT_EQ(Show(BiosKeyEvent(p.key, kShift, false)), Show(digit));
    EXPECT_EQ(Show(BiosKeyEvent(p.key, kShift, true)), Show(Extended(p.scan)));
    // Alt+digits on the keypad compose a character code instead.
    EXPECT_EQ(Show(BiosKeyEvent(p.key, kAlt, true)), Show(Nothing()));
  }
  ExpectCases({
      {"keypad 5 with Num Lock", PcKey::kKp5, kPlain, true, Key('5', 0x4C)},
      {"Ctrl+keypad 6 ignores Num Lock", PcKey::kKp6, kCtrl, true, Extended(116)},
      {"keypad +", PcKey::kKpPlus, kPlain, false, Key('+', 0x4E)},
      {"keypad -", PcKey::kKpMinus, kPlain, true, Key('-', 0x4A)},
      {"keypad *", PcKey::kKpMultiply, kPlain, false, Key('*', 0x37)},
      {"keypad / as the main /", PcKey::kKpDivide, kPlain, false, Key('/', 0x35)},
      {"Shift+keypad / stays /", PcKey::kKpDivide, kShift, false, Key('/', 0x35)},
      {"keypad Enter as Enter", PcKey::kKpEnter, kPlain, false, Key(13, 0x1C)},
      {"Ctrl+keypad Enter", PcKey::kKpEnter, kCtrl, false, Key(10, 0x1C)},
  });
}

TEST(BiosKeyEvent, GrayKeysReadAsTheKeypadCursorKeys) {
  const std::pair<PcKey, PcKey> twins[] = {
      {PcKey::kInsert, PcKey::kKp0}, {PcKey::kHome, PcKey::kKp7},
      {PcKey::kPageUp, PcKey::kKp9}, {PcKey::kDelete, PcKey::kKpPeriod},
      {PcKey::kEnd, PcKey::kKp1},    {PcKey::kPageDown, PcKey::kKp3},
      {PcKey::kUp, PcKey::kKp8},     {PcKey::kLeft, PcKey::kKp4},
      {PcKey::kDown, PcKey::kKp2},   {PcKey::kRight, PcKey::kKp6},
  };
  for (const auto& [gray, pad] : twins) {
    SCOPED_TRACE(static_cast<int>(gray));
    EXPECT_EQ(Show(BiosKeyEvent(gray, kPlain)), Show(BiosKeyEvent(pad, kPlain)));
    EXPECT_EQ(Show(BiosKeyEvent(gray, kCtrl)), Show(BiosKeyEvent(pad, kCtrl)));
    EXPECT_EQ(platform::MakeCode(gray), platform::MakeCode(pad));
    // Neither Shift nor Num Lock makes a gray key a digit.
    EXPECT_EQ(Show(BiosKeyEvent(gray, kShift, true)), Show(BiosKeyEvent(pad, kPlain)));
    EXPECT_EQ(Show(BiosKeyEvent(gray, kPlain, true)), Show(BiosKeyEvent(pad, kPlain)));
  }
}

TEST(BiosKeyEvent, BreakIsCtrlPause) {
  ExpectCases({
      {"Ctrl+Pause", PcKey::kPause, kCtrl, false, Break()},
      {"Pause", PcKey::kPause, kPlain, false, Nothing()},
      {"Shift+Pause", PcKey::kPause, kShift, false, Nothing()},
      {"Alt+Pause", PcKey::kPause, kAlt, false, Nothing()},
      {"Ctrl+Alt+Pause", PcKey::kPause, {.ctrl = true, .alt = true}, false, Nothing()},
      {"Ctrl+Scroll Lock", PcKey::kScrollLock, kCtrl, false, Nothing()},
  });
}

TEST(BiosKeyEvent, AltOutranksCtrlOutranksShift) {
  ExpectCases({
      {"Ctrl+Alt+X", PcKey::kX, {.ctrl = true, .alt = true}, false, Extended(45)},
      {"Shift+Alt+X", PcKey::kX, {.shift = true, .alt = true}, false, Extended(45)},
      {"Shift+Ctrl+A", PcKey::kA, {.shift = true, .ctrl = true}, false, Key(1, 0x1E)},
      {"Shift+Ctrl+F1", PcKey::kF1, {.shift = true, .ctrl = true}, false, Extended(94)},
      {"all three on F1",
       PcKey::kF1,
       {.shift = true, .ctrl = true, .alt = true},
       false,
       Extended(104)},
  });
}

TEST(BiosKeyEvent, ShiftAndLockKeysAloneDeliverNothing) {
  const PcKey keys[] = {PcKey::kLeftShift, PcKey::kRightShift, PcKey::kLeftCtrl,
                        PcKey::kRightCtrl, PcKey::kLeftAlt,    PcKey::kRightAlt,
                        PcKey::kCapsLock,  PcKey::kNumLock,    PcKey::kScrollLock};
  for (PcKey key : keys) {
    for (int m = 0; m < 8; ++m) {
      const KeyMods mods{.shift = (m & 1) != 0, .ctrl = (m & 2) != 0, .alt = (m & 4) != 0};
      EXPECT_EQ(Show(BiosKeyEvent(key, mods, m % 2 == 0)), Show(Nothing()))
          << static_cast<int>(key) << " mods " << m;
    }
  }
}

TEST(BiosKeyEvent, OnlyStandardExtendedCodesComeThrough) {
  // Function 00h drops every code past Ctrl+PgUp (132); a break is always {3, 0}.
  int keystrokes = 0;
  for (int k = 0; k < platform::kPcKeyCount; ++k) {
    for (int m = 0; m < 16; ++m) {
      const KeyMods mods{.shift = (m & 1) != 0, .ctrl = (m & 2) != 0, .alt = (m & 4) != 0};
      const KeyEvent event = BiosKeyEvent(static_cast<PcKey>(k), mods, (m & 8) != 0);
      SCOPED_TRACE(std::to_string(k) + " mods " + std::to_string(m));
      if (event.kind == KeyEvent::Kind::kKeystroke) {
        ++keystrokes;
        if (event.stroke.ascii == 0) {
          EXPECT_LE(event.stroke.scan, 132);
        }
        EXPECT_NE(event.stroke.ascii, 0xE0);
      } else if (event.kind == KeyEvent::Kind::kBreak) {
        EXPECT_EQ(Show(event), Show(Break()));
      }
    }
  }
  EXPECT_GT(keystrokes, 0);
}

TEST(BiosKeyEvent, UnknownKeyValueDeliversNothing) {
  EXPECT_EQ(Show(BiosKeyEvent(static_cast<PcKey>(250), kPlain)), Show(Nothing()));
  EXPECT_EQ(platform::MakeCode(static_cast<PcKey>(250)), 0);
}

TEST(UsKeyForChar, FindsTheMainBlockKey) {
  struct Expect {
    char c;
    PcKey key;
    bool shift;
  };
  const Expect cases[] = {
      {'q', PcKey::kQ, false},          {'P', PcKey::kP, true},
      {'+', PcKey::kEquals, true},      {'-', PcKey::kMinus, false},
      {'*', PcKey::kDigit8, true},      {'/', PcKey::kSlash, false},
      {'.', PcKey::kPeriod, false},     {'5', PcKey::kDigit5, false},
      {'\\', PcKey::kBackslash, false}, {'|', PcKey::kBackslash, true},
      {' ', PcKey::kSpace, false},      {'~', PcKey::kBackquote, true},
      {'"', PcKey::kQuote, true},       {'@', PcKey::kDigit2, true},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(std::string(1, e.c));
    const auto typed = platform::UsKeyForChar(e.c);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->key, e.key);
    EXPECT_EQ(typed->shift, e.shift);
  }
}

TEST(UsKeyForChar, EveryPrintableCharacterTypesItself) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    const auto typed = platform::UsKeyForChar(static_cast<char>(c));
    ASSERT_TRUE(typed.has_value()) << c;
    const KeyEvent event = BiosKeyEvent(typed->key, {.shift = typed->shift});
    EXPECT_EQ(event.kind, KeyEvent::Kind::kKeystroke) << c;
    EXPECT_EQ(event.stroke.ascii, c);
  }
}

TEST(UsKeyForChar, ControlAndHighCharactersHaveNoKey) {
  for (int c : {0, 8, 9, 13, 27, 0x1F, 0x7F, 0x80, 0xE9, 0xFF}) {
    EXPECT_FALSE(platform::UsKeyForChar(static_cast<char>(c)).has_value()) << c;
  }
}

}  // namespace
