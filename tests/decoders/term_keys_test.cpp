#include "platform/hosts/real/keys/term_keys.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard/pc_keyboard.h"
#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Break;
using keyboard_test::Extended;
using keyboard_test::Key;
using keyboard_test::Show;
using platform::KeyEvent;
using platform::TermKeyDecoder;
using platform::TermPress;

void FeedString(TermKeyDecoder& decoder, const std::string& bytes) {
  decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// What the program gets from a press; keys that give it nothing (F11, Ctrl+Up) leave no event.
void Append(std::vector<KeyEvent>& events, const TermPress& press) {
  const KeyEvent event = platform::EventOf(press);
  if (event.kind != KeyEvent::Kind::kNothing) events.push_back(event);
}

std::vector<KeyEvent> TakeAll(TermKeyDecoder& decoder) {
  std::vector<KeyEvent> events;
  while (auto press = decoder.Next()) Append(events, *press);
  return events;
}

// Everything the bytes give once the input has stopped.
std::vector<KeyEvent> Decode(const char* term, const std::string& bytes) {
  TermKeyDecoder decoder(term);
  FeedString(decoder, bytes);
  std::vector<KeyEvent> events = TakeAll(decoder);
  if (decoder.WaitMs() > 0) {
    if (auto press = decoder.Flush()) Append(events, *press);
    for (const KeyEvent& more : TakeAll(decoder)) events.push_back(more);
  }
  return events;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<KeyEvent> expected;
};

void ExpectCases(const char* term, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Decode(term, c.bytes)), Show(c.expected)) << term << ": " << c.what;
  }
}

TEST(TermKeyDecoder, XtermCursorAndEditingKeys) {
  ExpectCases("xterm", {
                           {"Up", "\x1b[A", {Extended(72)}},
                           {"Up, application mode", "\x1bOA", {Extended(72)}},
                           {"Down", "\x1b[B", {Extended(80)}},
                           {"Right", "\x1b[C", {Extended(77)}},
                           {"Left", "\x1b[D", {Extended(75)}},
                           {"Home", "\x1b[H", {Extended(71)}},
                           {"Home, application mode", "\x1bOH", {Extended(71)}},
                           {"End", "\x1b[F", {Extended(79)}},
                           {"Home as ESC [1~", "\x1b[1~", {Extended(71)}},
                           {"End as ESC [4~", "\x1b[4~", {Extended(79)}},
                           {"Ins", "\x1b[2~", {Extended(82)}},
                           {"Del", "\x1b[3~", {Extended(83)}},
                           {"PgUp", "\x1b[5~", {Extended(73)}},
                           {"PgDn", "\x1b[6~", {Extended(81)}},
                           {"Ctrl+Right", "\x1b[1;5C", {Extended(116)}},
                           {"Ctrl+Left", "\x1b[1;5D", {Extended(115)}},
                           {"Ctrl+Home", "\x1b[1;5H", {Extended(119)}},
                           {"Ctrl+End", "\x1b[1;5F", {Extended(117)}},
                           {"Ctrl+PgUp", "\x1b[5;5~", {Extended(132)}},
                           {"Ctrl+PgDn", "\x1b[6;5~", {Extended(118)}},
                           {"Shift+Right is Right", "\x1b[1;2C", {Extended(77)}},
                           {"Ctrl+Shift+Right is Ctrl+Right", "\x1b[1;6C", {Extended(116)}},
                           {"Ctrl+Up gives nothing", "\x1b[1;5A", {}},
                           {"Alt+Up gives nothing", "\x1b[1;3A", {}},
                           {"Ctrl+Ins gives nothing", "\x1b[2;5~", {}},
                           {"Shift+Tab", "\x1b[Z", {Extended(15)}},
                           {"keypad 5 gives nothing", "\x1b[E", {}},
                       });
}

TEST(TermKeyDecoder, XtermFunctionKeys) {
  ExpectCases("xterm", {
                           {"F1", "\x1bOP", {Extended(59)}},
                           {"F4", "\x1bOS", {Extended(62)}},
                           {"F1 as ESC [11~", "\x1b[11~", {Extended(59)}},
                           {"F5", "\x1b[15~", {Extended(63)}},
                           {"F8", "\x1b[19~", {Extended(66)}},
                           {"F10", "\x1b[21~", {Extended(68)}},
                           {"F11 gives nothing", "\x1b[23~", {}},
                           {"F12 gives nothing", "\x1b[24~", {}},
                           {"Shift+F11 gives nothing", "\x1b[23;2~", {}},
                           {"Alt+F12 gives nothing", "\x1b[24;3~", {}},
                           {"Shift+F1", "\x1b[1;2P", {Extended(84)}},
                           {"Shift+F2", "\x1b[1;2Q", {Extended(85)}},
                           {"Shift+F10", "\x1b[21;2~", {Extended(93)}},
                           {"Ctrl+F1", "\x1b[1;5P", {Extended(94)}},
                           {"Ctrl+F5", "\x1b[15;5~", {Extended(98)}},
                           {"Ctrl+F6", "\x1b[17;5~", {Extended(99)}},
                           {"Alt+F1", "\x1b[1;3P", {Extended(104)}},
                           {"Alt+F6", "\x1b[17;3~", {Extended(109)}},
                           {"Alt+F9", "\x1b[20;3~", {Extended(112)}},
                           {"Alt+F10", "\x1b[21;3~", {Extended(113)}},
                           {"Ctrl+Shift+F5 is Ctrl+F5", "\x1b[15;6~", {Extended(98)}},
                           {"Alt+Shift+F1 is Alt+F1", "\x1b[1;4P", {Extended(104)}},
                       });
}

TEST(TermKeyDecoder, CharactersAndControlBytes) {
  ExpectCases("xterm", {
                           {"q", "q", {Key('q', 0x10)}},
                           {"P", "P", {Key('P', 0x19)}},
                           {"+", "+", {Key('+', 0x0D)}},
                           {"space", " ", {Key(' ', 0x39)}},
                           {"Enter", "\r", {Key(13, 0x1C)}},
                           {"Backspace as DEL", "\x7f", {Key(8, 0x0E)}},
                           {"Backspace as ^H", "\x08", {Key(8, 0x0E)}},
                           {"Tab", "\t", {Key(9, 0x0F)}},
                           {"Ctrl+A", "\x01", {Key(1, 0x1E)}},
                           {"Ctrl+D", "\x04", {Key(4, 0x20)}},
                           {"Ctrl+F", "\x06", {Key(6, 0x21)}},
                           {"Ctrl+J", "\n", {Key(10, 0x24)}},
                           {"Ctrl+S", "\x13", {Key(19, 0x1F)}},
                           {"Ctrl+Z", "\x1a", {Key(26, 0x2C)}},
                           {"Ctrl+C is the break", "\x03", {Break()}},
                           {"NUL is Ctrl+2", std::string(1, '\0'), {Key(0, 0x03)}},
                           {"Ctrl+\\", "\x1c", {Key(0x1C, 0x2B)}},
                           {"Ctrl+]", "\x1d", {Key(0x1D, 0x1B)}},
                           {"Ctrl+6", "\x1e", {Key(0x1E, 0x07)}},
                           {"Ctrl+-", "\x1f", {Key(0x1F, 0x0C)}},
                           {"a word", "ls", {Key('l', 0x26), Key('s', 0x1F)}},
                       });
}

TEST(TermKeyDecoder, AltAsEscPrefix) {
  ExpectCases("xterm", {
                           {"Alt+X", "\x1bx", {Extended(45)}},
                           {"Alt+Shift+X", "\x1bX", {Extended(45)}},
                           {"Alt+B",
                            "\x1b"
                            "b",
                            {Extended(48)}},
                           {"Alt+N", "\x1bn", {Extended(49)}},
                           {"Alt+M", "\x1bm", {Extended(50)}},
                           {"Alt+1",
                            "\x1b"
                            "1",
                            {Extended(120)}},
                           {"Alt+=", "\x1b=", {Extended(131)}},
                           {"Alt+Ctrl+A is Alt+A", "\x1b\x01", {Extended(30)}},
                           {"Alt+Backspace gives nothing", "\x1b\x7f", {}},
                           {"Esc twice", "\x1b\x1b", {Key(27, 1), Key(27, 1)}},
                           // These begin longer sequences too, and count once the input pauses.
                           {"Alt+O", "\x1bO", {Extended(24)}},
                           {"Alt+P", "\x1bP", {Extended(25)}},
                       });
}

TEST(TermKeyDecoder, LinuxConsole) {
  ExpectCases("linux", {
                           {"F1", "\x1b[[A", {Extended(59)}},
                           {"F5", "\x1b[[E", {Extended(63)}},
                           {"F6", "\x1b[17~", {Extended(64)}},
                           {"Shift+F1", "\x1b[25~", {Extended(84)}},
                           {"Shift+F8", "\x1b[34~", {Extended(91)}},
                           {"Home", "\x1b[1~", {Extended(71)}},
                           {"End", "\x1b[4~", {Extended(79)}},
                           {"Up", "\x1b[A", {Extended(72)}},
                           {"Alt+X", "\x1bx", {Extended(45)}},
                       });
}

TEST(TermKeyDecoder, ScreenAndTmux) {
  ExpectCases("screen", {
                            {"Shift+F1", "\x1b[1;2P", {Extended(84)}},
                            {"Ctrl+F5", "\x1b[15;5~", {Extended(98)}},
                            {"Home", "\x1b[1~", {Extended(71)}},
                            {"End", "\x1b[4~", {Extended(79)}},
                            {"Ctrl+Right", "\x1b[1;5C", {Extended(116)}},
                            {"F1", "\x1bOP", {Extended(59)}},
                        });
}

// As rxvt-unicode 9.30 sends them (logged from its window, TERM=rxvt-unicode-256color).
TEST(TermKeyDecoder, Rxvt) {
  ExpectCases("rxvt-unicode-256color",
              {
                  {"Alt+X", "\x1bx", {Extended(45)}},
                  {"F1", "\x1b[11~", {Extended(59)}},
                  {"F8", "\x1b[19~", {Extended(66)}},
                  {"F10", "\x1b[21~", {Extended(68)}},
                  {"Shift+F3 (kf13)", "\x1b[25~", {Extended(86)}},
                  {"Shift+F10 (kf20)", "\x1b[34~", {Extended(93)}},
                  {"Shift+F1 is F11 (kf11), nothing", "\x1b[23~", {}},
                  {"Shift+F2 is F12 (kf12), nothing", "\x1b[24~", {}},
                  {"Ctrl+F1", "\x1b[11^", {Extended(94)}},
                  {"Ctrl+F5", "\x1b[15^", {Extended(98)}},
                  {"Ctrl+F6", "\x1b[17^", {Extended(99)}},
                  {"Ctrl+Shift+F3 is Ctrl+F3", "\x1b[25^", {Extended(96)}},
                  {"Ctrl+Shift+F5 is Ctrl+F5", "\x1b[28^", {Extended(98)}},
                  {"Alt+F1", "\x1b\x1b[11~", {Extended(104)}},
                  {"Alt+F6", "\x1b\x1b[17~", {Extended(109)}},
                  {"Alt+F10", "\x1b\x1b[21~", {Extended(113)}},
                  {"Alt+Shift+F3 is Alt+F3", "\x1b\x1b[25~", {Extended(106)}},
                  {"Alt+Ctrl+F5 is Alt+F5", "\x1b\x1b[15^", {Extended(108)}},
                  {"Esc, then Alt+F5", "\x1b\x1b\x1b[15~", {Key(27, 1), Extended(108)}},
                  {"Home", "\x1b[7~", {Extended(71)}},
                  {"End", "\x1b[8~", {Extended(79)}},
                  {"Shift+Home is Home", "\x1b[7$", {Extended(71)}},
                  {"Ctrl+Home", "\x1b[7^", {Extended(119)}},
                  {"Ctrl+Shift+Home is Ctrl+Home", "\x1b[7@", {Extended(119)}},
                  {"Ctrl+End", "\x1b[8^", {Extended(117)}},
                  {"Ctrl+PgUp", "\x1b[5^", {Extended(132)}},
                  {"Ctrl+PgDn", "\x1b[6^", {Extended(118)}},
                  {"PgDn", "\x1b[6~", {Extended(81)}},
                  {"Ins", "\x1b[2~", {Extended(82)}},
                  {"Del", "\x1b[3~", {Extended(83)}},
                  {"Shift+Del is Del", "\x1b[3$", {Extended(83)}},
                  {"Down", "\x1b[B", {Extended(80)}},
                  {"Ctrl+Right", "\x1bOc", {Extended(116)}},
                  {"Ctrl+Left", "\x1bOd", {Extended(115)}},
                  {"Ctrl+Up gives nothing", "\x1bOa", {}},
                  {"Shift+Right is Right", "\x1b[c", {Extended(77)}},
                  {"Shift+Up is Up", "\x1b[a", {Extended(72)}},
                  {"Shift+Tab", "\x1b[Z", {Extended(15)}},
                  {"a number no key has", "\x1b[99^q", {Key('q', 0x10)}},
                  {"Shift mark after two numbers", "\x1b[1;2$~q", {Key('q', 0x10)}},
                  // Alt+O then c typed slowly: the input paused between them.
                  {"Alt+O", "\x1bO", {Extended(24)}},
              });
}

// As st 0.9 sends them (logged from its window, TERM=st-256color).
TEST(TermKeyDecoder, St) {
  ExpectCases("st-256color", {
                                 {"Ins", "\x1b[4h", {Extended(82)}},
                                 {"Del", "\x1b[P", {Extended(83)}},
                                 {"Shift+Home is Home", "\x1b[2J", {Extended(71)}},
                                 {"Shift+End is End", "\x1b[K", {Extended(79)}},
                                 {"Ctrl+End", "\x1b[J", {Extended(117)}},
                                 {"Shift+Del is Del", "\x1b[2K", {Extended(83)}},
                                 {"Ctrl+Ins gives nothing", "\x1b[L", {}},
                                 {"Home", "\x1b[H", {Extended(71)}},
                                 {"End", "\x1b[4~", {Extended(79)}},
                                 {"F1", "\x1bOP", {Extended(59)}},
                                 {"Shift+F1", "\x1b[1;2P", {Extended(84)}},
                                 {"Shift+F3", "\x1b[1;2R", {Extended(86)}},
                                 {"Ctrl+F5", "\x1b[15;5~", {Extended(98)}},
                                 {"Ctrl+Right", "\x1b[1;5C", {Extended(116)}},
                                 {"Alt+X", "\x1bx", {Extended(45)}},
                             });
  // Ctrl+Del begins a mouse report elsewhere; here the keys after it are not taken with it.
  ExpectCases("st-256color", {{"Ctrl+Del, then ab", "\x1b[Mab", {Key('a', 0x1E), Key('b', 0x30)}}});
  // The same bytes from another family are its own keys.
  ExpectCases("xterm", {{"ESC [4h gives nothing", "\x1b[4h", {}},
                        {"ESC [P is F1", "\x1b[P", {Extended(59)}}});
}

TEST(TermKeyDecoder, XtermShiftF3IsNoCursorReport) {
  ExpectCases("xterm", {{"Shift+F3", "\x1b[1;2R", {Extended(86)}}});
}

// Keys that give the program nothing still come out, with what was held, for the host to take.
TEST(TermKeyDecoder, KeysForTheHost) {
  using platform::PcKey;
  struct HostCase {
    const char* term;
    std::string bytes;
    PcKey key;
    platform::KeyMods mods;
  };
  const platform::KeyMods none, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true};
  const HostCase cases[] = {
      {"xterm", "\x1b[23~", PcKey::kF11, none},
      {"xterm", "\x1b[24~", PcKey::kF12, none},
      {"xterm", "\x1b[23;5~", PcKey::kF11, ctrl},
      {"xterm", "\x1b[24;5~", PcKey::kF12, ctrl},
      {"xterm", "\x1b[24;2~", PcKey::kF12, shift},
      {"xterm", "\x1b[23;3~", PcKey::kF11, alt},
      {"xterm", "\x1b\r", PcKey::kEnter, alt},
      {"screen", "\x1b[24;5~", PcKey::kF12, ctrl},
      {"rxvt-unicode-256color", "\x1b[23~", PcKey::kF11, none},
      {"rxvt-unicode-256color", "\x1b[24~", PcKey::kF12, none},
      {"rxvt-unicode-256color", "\x1b[23^", PcKey::kF11, ctrl},
      {"rxvt-unicode-256color", "\x1b[24^", PcKey::kF12, ctrl},
      {"rxvt-unicode-256color", "\x1b[24$", PcKey::kF12, shift},
      {"rxvt-unicode-256color", "\x1b[24@", PcKey::kF12, {.shift = true, .ctrl = true}},
      {"rxvt-unicode-256color", "\x1b\x1b[23~", PcKey::kF11, alt},
      {"rxvt-unicode-256color", "\x1b\r", PcKey::kEnter, alt},
      {"st-256color", "\x1b[23;5~", PcKey::kF11, ctrl},
      {"st-256color", "\x1b\r", PcKey::kEnter, alt},
      // Enhanced keys fn 00h does not deliver
      {"rxvt-unicode-256color", "\x1b\x1b[C", PcKey::kRight, alt},
      {"rxvt-unicode-256color", "\x1bOa", PcKey::kUp, ctrl},
      {"st-256color", "\x1b\x1b[P", PcKey::kDelete, alt},
      {"st-256color", "\x1b[M", PcKey::kDelete, ctrl},
      {"st-256color", "\x1b[L", PcKey::kInsert, ctrl},
  };
  for (const HostCase& c : cases) {
    TermKeyDecoder decoder(c.term);
    FeedString(decoder, c.bytes);
    auto press = decoder.Next();
    if (!press) press = decoder.Flush();
    ASSERT_TRUE(press.has_value()) << c.term << " " << testing::PrintToString(c.bytes);
    ASSERT_TRUE(press->key.has_value()) << c.term << " " << testing::PrintToString(c.bytes);
    EXPECT_EQ(static_cast<int>(*press->key), static_cast<int>(c.key))
        << c.term << " " << testing::PrintToString(c.bytes);
    EXPECT_EQ(press->mods.shift, c.mods.shift) << c.term << " " << testing::PrintToString(c.bytes);
    EXPECT_EQ(press->mods.ctrl, c.mods.ctrl) << c.term << " " << testing::PrintToString(c.bytes);
    EXPECT_EQ(press->mods.alt, c.mods.alt) << c.term << " " << testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoder.Next().has_value());
  }
}

// Every press the bytes give once the input has stopped, as "key+mods" (a byte passed on is
// "byte N"), so a table can say the key and what was held.
std::vector<std::string> PressesOf(const char* term, const std::string& bytes) {
  TermKeyDecoder decoder(term);
  FeedString(decoder, bytes);
  std::vector<std::string> shown;
  auto show = [&](const TermPress& press) {
    if (!press.key) {
      shown.push_back("byte " + std::to_string(press.byte));
      return;
    }
    std::string text = std::to_string(static_cast<int>(*press.key));
    if (press.mods.shift) text += "+shift";
    if (press.mods.ctrl) text += "+ctrl";
    if (press.mods.alt) text += "+alt";
    shown.push_back(text);
  };
  while (auto press = decoder.Next()) show(*press);
  if (auto press = decoder.Flush()) show(*press);
  while (auto press = decoder.Next()) show(*press);
  return shown;
}

std::string PressText(platform::PcKey key, int modifier) {
  // xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
  std::string text = std::to_string(static_cast<int>(key));
  if ((modifier - 1) & 1) text += "+shift";
  if ((modifier - 1) & 4) text += "+ctrl";
  if ((modifier - 1) & 2) text += "+alt";
  return text;
}

// F1..F4 with every modifier, as each family sends them: ESC [ 1 ; mod P..S (xterm, VTE, kitty,
// alacritty, foot, st, tmux, screen) and ESC O mod P..S (Konsole; xterm with modifyFunctionKeys
// 0). A q after each shows that nothing of the sequence became a key of its own.
TEST(TermKeyDecoder, ModifiedF1ToF4InBothFormsInEveryFamily) {
  using platform::PcKey;
  const PcKey keys[] = {PcKey::kF1, PcKey::kF2, PcKey::kF3, PcKey::kF4};
  const std::string q = PressesOf("xterm", "q")[0];
  for (const char* term : {"xterm-256color", "xterm", "screen", "tmux-256color", "st-256color",
                           "rxvt-unicode-256color", "linux", ""}) {
    for (int k = 0; k < 4; ++k) {
      const char final_byte = static_cast<char>('P' + k);
      for (int modifier = 2; modifier <= 8; ++modifier) {
        const std::string mod = std::to_string(modifier);
        const std::vector<std::string> want = {PressText(keys[k], modifier), q};
        for (const std::string& bytes :
             {"\x1b[1;" + mod + final_byte, "\x1bO" + mod + final_byte}) {
          EXPECT_EQ(PressesOf(term, bytes + "q"), want)
              << term << ": " << testing::PrintToString(bytes);
        }
      }
      // Unmodified, and Konsole's Alt as an Esc before it.
      EXPECT_EQ(PressesOf(term, std::string("\x1bO") + final_byte + "q"),
                (std::vector<std::string>{PressText(keys[k], 1), q}))
          << term;
      EXPECT_EQ(PressesOf(term, std::string("\x1b\x1bO2") + final_byte + "q"),
                (std::vector<std::string>{PressText(keys[k], 4), q}))
          << term;
    }
  }
}

// The same keys as the program sees them: Konsole's Ctrl+F2 and Alt+F2 quit no more, its
// Shift+F3 types nothing at the prompt.
TEST(TermKeyDecoder, KonsoleModifiedFunctionKeys) {
  ExpectCases("xterm-256color", {
                                    {"Shift+F1", "\x1bO2P", {Extended(84)}},
                                    {"Ctrl+F1", "\x1bO5P", {Extended(94)}},
                                    {"Alt+F1", "\x1bO3P", {Extended(104)}},
                                    {"Ctrl+F2", "\x1bO5Q", {Extended(95)}},
                                    {"Alt+F2", "\x1bO3Q", {Extended(105)}},
                                    {"Shift+F3", "\x1bO2R", {Extended(86)}},
                                    {"Ctrl+F3", "\x1bO5R", {Extended(96)}},
                                    {"Alt+F3", "\x1bO3R", {Extended(106)}},
                                    {"Shift+F4", "\x1bO2S", {Extended(87)}},
                                    {"Ctrl+Shift+F4 is Ctrl+F4", "\x1bO6S", {Extended(97)}},
                                    {"Ctrl+Up (old xterm) gives nothing", "\x1bO5A", {}},
                                    {"Ctrl+Right (old xterm)", "\x1bO5C", {Extended(116)}},
                                    {"Ctrl+Home (old xterm)", "\x1bO5H", {Extended(119)}},
                                });
}

// Sequences that are no key of any family: each read to its end and dropped, nothing of it a
// key (so never a command), and the q typed after it still a q.
TEST(TermKeyDecoder, UnknownSequencesAreReadWholeAndIgnored) {
  const std::string q = PressesOf("xterm", "q")[0];
  // SS3 with a modifier no key has, or parameters no key sends; reports (DECRPM, DA, focus,
  // SGR mouse), bracketed paste marks, CSI with a final no key has.
  const std::string unknown[] = {
      "\x1bO2X",
      "\x1bO5~",
      "\x1bO5y",
      "\x1bO2;5u",
      "\x1bO?5P",
      "\x1bO2$P",
      "\x1bO 2P",
      "\x1bO1;2;3;4P",
      "\x1bO>1P",
      "\x1bO5j",
      "\x1bO12345P",
      "\x1bO17P",
      "\x1bO1P",
      "\x1bO0P",
      "\x1bO;2P",
      "\x1bO2=P",
      "\x1b[1;5y",
      "\x1b[?7;2$y",
      "\x1b[>1;2c",
      "\x1b[?1;2c",
      "\x1b[1;2$P",
      "\x1b[I",
      "\x1b[O",
      "\x1b[200~",
      "\x1b[201~",
      "\x1b[<0;1;1M",
      "\x1bO" + std::string(40, '5') + "P",
      "\x1b[" + std::string(40, '5') + "P",
  };
  for (const char* term :
       {"xterm-256color", "screen", "st-256color", "rxvt-unicode-256color", "linux"}) {
    for (const std::string& bytes : unknown) {
      EXPECT_EQ(PressesOf(term, bytes + "q"), std::vector<std::string>{q})
          << term << ": " << testing::PrintToString(bytes);
      // Cut short by Enter or by the end of the input: only the Enter.
      const std::string start = bytes.substr(0, bytes.size() - 1);
      const std::vector<std::string> cut = PressesOf(term, start + "\r");
      EXPECT_EQ(cut, PressesOf(term, "\r")) << term << ": " << testing::PrintToString(start);
    }
  }
  // ESC O alone, the input pausing after it, is Alt+O as before.
  EXPECT_EQ(Show(Decode("xterm", "\x1bO")), Show(std::vector<KeyEvent>{Extended(24)}));
  EXPECT_EQ(Show(Decode("xterm", "\x1bO2")), Show(std::vector<KeyEvent>{}));
}

TEST(TermFamily, FromTheTermName) {
  using platform::FamilyOf;
  using platform::TermFamily;
  const std::pair<const char*, TermFamily> cases[] = {
      {"xterm", TermFamily::kXterm},
      {"xterm-256color", TermFamily::kXterm},
      {"screen", TermFamily::kXterm},
      {"tmux-256color", TermFamily::kXterm},
      {"linux", TermFamily::kXterm},
      {"", TermFamily::kXterm},
      {"rxvt", TermFamily::kRxvt},
      {"rxvt-unicode", TermFamily::kRxvt},
      {"rxvt-unicode-256color", TermFamily::kRxvt},
      {"st", TermFamily::kSt},
      {"st-256color", TermFamily::kSt},
      {"stterm", TermFamily::kXterm},
  };
  for (const auto& [term, family] : cases) {
    EXPECT_EQ(static_cast<int>(FamilyOf(term)), static_cast<int>(family)) << term;
  }
}

TEST(TermKeyDecoder, UnknownTerminalStillReadsXtermSequences) {
  for (const char* term : {"", "no-such-terminal"}) {
    EXPECT_EQ(Show(Decode(term, "\x1b[1;5C")), Show(std::vector<KeyEvent>{Extended(116)})) << term;
    EXPECT_EQ(Show(Decode(term, "\x1b[1;2P")), Show(std::vector<KeyEvent>{Extended(84)})) << term;
  }
  EXPECT_EQ(Show(Decode(nullptr, "\x1b[6~")), Show(std::vector<KeyEvent>{Extended(81)}));
}

TEST(TermKeyDecoder, HighBytesPassAsTheyAre) {
  ExpectCases(
      "xterm",
      {
          {"e acute in UTF-8", "\xc3\xa9", {Key(0xC3, 0), Key(0xA9, 0)}},
          // 0x9B would be CSI and 0x8F SS3 to a C1 reader.
          {"e caron in UTF-8", "\xc4\x9b", {Key(0xC4, 0), Key(0x9B, 0)}},
          {"0x9B then A",
           "\x9b"
           "A",
           {Key(0x9B, 0), Key('A', 0x1E)}},
          {"0x8F then P", "\x8fP", {Key(0x8F, 0), Key('P', 0x19)}},
          {"in a word", "a\xc3\xa9z", {Key('a', 0x1E), Key(0xC3, 0), Key(0xA9, 0), Key('z', 0x2C)}},
          {"after Esc", "\x1b\xc3\xa9", {Key(27, 1), Key(0xC3, 0), Key(0xA9, 0)}},
      });
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Show(Decode("xterm", byte)),
              Show(std::vector<KeyEvent>{Key(static_cast<uint8_t>(b), 0)}))
        << b;
  }
}

TEST(TermKeyDecoder, LoneEscWaitsThenFlushesAsEsc) {
  TermKeyDecoder decoder("xterm");
  EXPECT_EQ(decoder.WaitMs(), 0);
  FeedString(decoder, "\x1b");
  EXPECT_FALSE(decoder.Next().has_value());
  EXPECT_GT(decoder.WaitMs(), 0);
  const auto esc = decoder.Flush();
  ASSERT_TRUE(esc.has_value());
  EXPECT_EQ(Show(platform::EventOf(*esc)), Show(Key(27, 0x01)));
  EXPECT_EQ(decoder.WaitMs(), 0);
  EXPECT_FALSE(decoder.Next().has_value());
  EXPECT_FALSE(decoder.Flush().has_value());
}

TEST(TermKeyDecoder, SequenceSplitAcrossReads) {
  TermKeyDecoder decoder("xterm");
  const std::string seq = "\x1b[1;5C";
  for (size_t i = 0; i + 1 < seq.size(); ++i) {
    FeedString(decoder, seq.substr(i, 1));
    EXPECT_FALSE(decoder.Next().has_value()) << i;
    EXPECT_GT(decoder.WaitMs(), 0) << i;
  }
  FeedString(decoder, seq.substr(seq.size() - 1));
  EXPECT_EQ(Show(TakeAll(decoder)), Show(std::vector<KeyEvent>{Extended(116)}));
  EXPECT_EQ(decoder.WaitMs(), 0);

  FeedString(decoder, "\x1b");
  FeedString(decoder, "x");  // in time: Alt+X, not Esc and x
  EXPECT_EQ(Show(TakeAll(decoder)), Show(std::vector<KeyEvent>{Extended(45)}));
}

TEST(TermKeyDecoder, DropsReportsAndUnknownSequences) {
  ExpectCases("xterm", {
                           {"mouse report", "\x1b[M !!", {}},
                           {"focus in", "\x1b[I", {}},
                           {"bracketed paste start", "\x1b[200~", {}},
                           {"unknown CSI", "\x1b[99;99q", {}},
                           {"DCS string", "\x1bP1;2\x1b\\", {}},
                       });
}

TEST(TermKeyDecoder, SequencesThatAreNoKeysAreDroppedWhole) {
  ExpectCases("xterm",
              {
                  {"with an intermediate byte", "\x1b[ Aq", {Key('q', 0x10)}},
                  {"with parameters and intermediates", "\x1b[1;2$~q", {Key('q', 0x10)}},
                  {"longer than any key", "\x1b[" + std::string(100, '1') + "Cq", {Key('q', 0x10)}},
                  {"cut short by Ctrl+C", "\x1b[1;\x03", {Break()}},
                  {"cut short by Enter", "\x1b[\r", {Key(13, 0x1C)}},
                  {"cut short by Backspace", "\x1b[1\x7f", {Key(8, 0x0E)}},
                  {"cut short by Esc", "\x1b[1\x1bx", {Extended(45)}},
                  {"unfinished at the end", "\x1b[1;5", {}},
                  {"a private report", "\x1b[?1;2cq", {Key('q', 0x10)}},
                  {"CSI u without its code", "\x1b[;5uq", {Key('q', 0x10)}},
                  {"ESC [27~ without its code", "\x1b[27;5~q", {Key('q', 0x10)}},
                  {"more arguments than a key has", "\x1b[1;1;1;1;1;1;1;1;1;1Cq", {Key('q', 0x10)}},
                  {"a dropped one after Esc", "\x1b\x1b[uq", {Key(27, 1), Key('q', 0x10)}},
                  {"CSI u with its code", "\x1b[97;5u", {Key(1, 0x1E)}},
                  {"modifyOtherKeys Ctrl+Enter", "\x1b[27;5;13~", {Key(10, 0x1C)}},
              });
  // rxvt's Shift form of a numbered key is over at its $, in every family; xterm has no such key.
  TermKeyDecoder decoder("xterm");
  FeedString(decoder, "\x1b[2$");
  EXPECT_EQ(decoder.WaitMs(), 0);
  EXPECT_FALSE(decoder.Next().has_value());
  FeedString(decoder, "A");
  EXPECT_EQ(Show(TakeAll(decoder)), Show(std::vector<KeyEvent>{Key('A', 0x1E)}));
}

TEST(TermKeyDecoder, LongInputGoesThroughWhole) {
  const std::string many(5000, 'a');
  const auto events = Decode("xterm", many);
  ASSERT_EQ(events.size(), many.size());
  for (const KeyEvent& event : events) ASSERT_EQ(Show(event), Show(Key('a', 0x1E)));
}

// Every keystroke some key of the PC keyboard gives, plus the raw high bytes.
std::set<std::pair<int, int>> DeliverableStrokes() {
  std::set<std::pair<int, int>> strokes;
  for (int k = 0; k < platform::kPcKeyCount; ++k) {
    for (int m = 0; m < 16; ++m) {
      const platform::KeyMods mods{
          .shift = (m & 1) != 0, .ctrl = (m & 2) != 0, .alt = (m & 4) != 0};
      const KeyEvent event =
          platform::BiosKeyEvent(static_cast<platform::PcKey>(k), mods, (m & 8) != 0);
      if (event.kind == KeyEvent::Kind::kKeystroke) {
        strokes.insert({event.stroke.ascii, event.stroke.scan});
      }
    }
  }
  for (int b = 0x80; b <= 0xFF; ++b) strokes.insert({b, 0});
  return strokes;
}

void ExpectDeliverable(const std::vector<KeyEvent>& events,
                       const std::set<std::pair<int, int>>& deliverable, const std::string& input) {
  for (const KeyEvent& event : events) {
    if (event.kind == KeyEvent::Kind::kBreak) {
      ASSERT_EQ(Show(event), Show(Break()));
      continue;
    }
    ASSERT_EQ(event.kind, KeyEvent::Kind::kKeystroke);
    ASSERT_TRUE(deliverable.count({event.stroke.ascii, event.stroke.scan}))
        << Show(event) << " from " << testing::PrintToString(input);
  }
}

TEST(TermKeyDecoder, AnyBytesGiveOnlyDeliverableKeys) {
  const auto deliverable = DeliverableStrokes();
  // Mostly the bytes escape sequences are made of, so that many of them are nearly right.
  const std::string alphabet =
      "\x1b\x1b\x1b[[[O;;0123456789~ABCDEFHPQRSZMu^$@abcdhJKL\x7f\x03\r\t\x90\x9b";
  const char* const terms[] = {"xterm", "linux", "rxvt-unicode-256color", "st-256color"};
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string input(rng() % 40, '\0');
    for (char& c : input) {
      c = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    TermKeyDecoder decoder(terms[round % std::size(terms)]);
    std::vector<KeyEvent> events;
    size_t at = 0;
    while (at < input.size()) {
      const size_t n = std::min<size_t>(1 + rng() % 7, input.size() - at);
      decoder.Feed(reinterpret_cast<const uint8_t*>(input.data() + at), n);
      at += n;
      for (const KeyEvent& e : TakeAll(decoder)) events.push_back(e);
    }
    if (auto e = decoder.Flush()) Append(events, *e);
    for (const KeyEvent& e : TakeAll(decoder)) events.push_back(e);
    EXPECT_EQ(decoder.WaitMs(), 0);
    ExpectDeliverable(events, deliverable, input);
  }
}

TEST(TermKeyDecoder, UnfinishedSequencesLongerThanTheBufferEnd) {
  const auto deliverable = DeliverableStrokes();
  for (const std::string& start :
       {std::string("\x1b["), std::string("\x1bP"), std::string("\x1b]"), std::string("\x1b[1;")}) {
    const std::string input = start + std::string(3000, '1');
    TermKeyDecoder decoder("xterm");
    FeedString(decoder, input);
    FeedString(decoder, "q");
    std::vector<KeyEvent> events = TakeAll(decoder);
    if (auto e = decoder.Flush()) Append(events, *e);
    for (const KeyEvent& e : TakeAll(decoder)) events.push_back(e);
    ExpectDeliverable(events, deliverable, start);
    // Keys typed after it still come through.
    FeedString(decoder, "\x1b[6~z");
    EXPECT_EQ(Show(TakeAll(decoder)), Show(std::vector<KeyEvent>{Extended(81), Key('z', 0x2C)}))
        << testing::PrintToString(start);
  }
}

TEST(TermKeyDecoder, InputsLibtermkeyMishandles) {
  // Control sequences with intermediate bytes (it crashes), also reached through an Esc left
  // before one; and sequences lacking the arguments it reads (it makes up a key).
  const auto deliverable = DeliverableStrokes();
  const std::string inputs[] = {
      "\x1b[ A",   "\x1b[)P", "\x1b[1;2!Z", "\x1b\x1b[+[[!P", "\x1b\x1b[ \x1b[!A",
      "\x1b[\r)P", "\x1b[;u", "\x1b[27~",   "\x1b[27;5~",     std::string(30, '\x1b') + "[u"};
  for (const char* term : {"xterm", "linux", "screen", "rxvt-unicode-256color", "st-256color"}) {
    for (const std::string& input : inputs) {
      ExpectDeliverable(Decode(term, input), deliverable, input);
      TermKeyDecoder bytewise(term);
      for (char c : input) FeedString(bytewise, std::string(1, c));
      std::vector<KeyEvent> events = TakeAll(bytewise);
      if (auto e = bytewise.Flush()) Append(events, *e);
      ExpectDeliverable(events, deliverable, input);
    }
  }
}

TEST(TermKeyDecoder, HowBytesArriveDoesNotChangeCompleteSequences) {
  const std::string pieces[] = {"\x1b[1;5C", "\x1bOP", "\x1b[15;5~", "q",    "\xc3\xa9", "\x03",
                                "\x1bx",     "\r",     "\x1b[6~",    "\x7f", "\x1b[Z",   "P"};
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string input;
    for (int i = 0; i < 12; ++i) input += pieces[rng() % std::size(pieces)];
    TermKeyDecoder whole("xterm");
    FeedString(whole, input);
    TermKeyDecoder bytewise("xterm");
    std::vector<KeyEvent> split;
    for (char c : input) {
      FeedString(bytewise, std::string(1, c));
      for (const KeyEvent& e : TakeAll(bytewise)) split.push_back(e);
    }
    EXPECT_EQ(Show(split), Show(TakeAll(whole))) << testing::PrintToString(input);
    EXPECT_EQ(whole.WaitMs(), 0);
  }
}

}  // namespace
