#include "platform/keyboard/key_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Break;
using keyboard_test::Extended;
using keyboard_test::Key;
using keyboard_test::Nothing;
using keyboard_test::Show;
using platform::KeyByName;
using platform::KeyEvent;

std::string Parsed(const std::string& name) {
  const auto event = KeyByName(name);
  return event ? Show(*event) : "rejected";
}

TEST(KeyByName, SingleCharactersAreWhatTheUsKeyboardTypes) {
  const std::pair<const char*, KeyEvent> cases[] = {
      {"q", Key('q', 0x10)}, {"P", Key('P', 0x19)},   {"+", Key('+', 0x0D)},  {"-", Key('-', 0x0C)},
      {"3", Key('3', 0x04)}, {"!", Key('!', 0x02)},   {"~", Key('~', 0x29)},  {"/", Key('/', 0x35)},
      {"*", Key('*', 0x09)}, {"\\", Key('\\', 0x2B)}, {"\"", Key('"', 0x28)},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Parsed(name), Show(expected)) << name;
}

TEST(KeyByName, NamedKeys) {
  const std::pair<const char*, KeyEvent> cases[] = {
      {"Space", Key(' ', 0x39)},   {"Enter", Key(13, 0x1C)}, {"Esc", Key(27, 0x01)},
      {"Backspace", Key(8, 0x0E)}, {"Tab", Key(9, 0x0F)},    {"Up", Extended(72)},
      {"Down", Extended(80)},      {"Left", Extended(75)},   {"Right", Extended(77)},
      {"Home", Extended(71)},      {"End", Extended(79)},    {"PgUp", Extended(73)},
      {"PgDn", Extended(81)},      {"Ins", Extended(82)},    {"Del", Extended(83)},
      {"F1", Extended(59)},        {"F8", Extended(66)},     {"F10", Extended(68)},
      {"F11", Nothing()},          {"F12", Nothing()},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Parsed(name), Show(expected)) << name;
}

TEST(KeyByName, ModifiedKeys) {
  const std::pair<const char*, KeyEvent> cases[] = {
      {"Alt+X", Extended(45)},       {"Alt+x", Extended(45)},      {"ALT+x", Extended(45)},
      {"Alt+B", Extended(48)},       {"Alt+N", Extended(49)},      {"Alt+M", Extended(50)},
      {"Alt+1", Extended(120)},      {"Alt+-", Extended(130)},     {"Alt+=", Extended(131)},
      {"Ctrl+F5", Extended(98)},     {"ctrl+f5", Extended(98)},    {"Shift+F1", Extended(84)},
      {"Ctrl+Right", Extended(116)}, {"Alt+F10", Extended(113)},   {"Alt+F6", Extended(109)},
      {"Ctrl+A", Key(1, 0x1E)},      {"Ctrl+a", Key(1, 0x1E)},     {"Ctrl+S", Key(19, 0x1F)},
      {"Ctrl+2", Key(0, 0x03)},      {"Ctrl+[", Key(0x1B, 0x1A)},  {"Shift+A", Key('A', 0x1E)},
      {"Shift+a", Key('A', 0x1E)},   {"Shift+Tab", Extended(15)},  {"Shift+=", Key('+', 0x0D)},
      {"Ctrl+Break", Break()},       {"ctrl+break", Break()},      {"Ctrl+Up", Nothing()},
      {"Alt+F11", Nothing()},        {"Alt+Backspace", Nothing()}, {"Ctrl+1", Nothing()},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Parsed(name), Show(expected)) << name;
}

TEST(KeyByName, RawCodes) {
  EXPECT_EQ(Parsed("Num:0"), Show(Key(0, 0)));
  EXPECT_EQ(Parsed("Num:3"), Show(Key(3, 0)));  // the character, not a break
  EXPECT_EQ(Parsed("Num:233"), Show(Key(233, 0)));
  EXPECT_EQ(Parsed("Num:255"), Show(Key(255, 0)));
  EXPECT_EQ(Parsed("Num:007"), Show(Key(7, 0)));
  EXPECT_EQ(Parsed("num:65"), Show(Key(65, 0)));
}

TEST(KeyByName, RejectsWhatIsNoName) {
  const char* names[] = {
      "",       " ",    "Num:",  "Num:256",      "Num:-1",      "Num:1x",    "Num:1000",
      "Num: 1", "Foo",  "Ctrl+", "Ctrl+Shift+A", "Alt+!",       "Alt+Alt+X", "Hyper+X",
      "F0",     "F13",  "Break", "Alt+Break",    "Ctrl+Break ", "Alt+ X",    "Alt-X",
      "\x7f",   "\xe9", "\t",    "qq",           "Shift+Space+"};
  for (const char* name : names) EXPECT_EQ(Parsed(name), "rejected") << '"' << name << '"';
}

TEST(KeyListLines, ShowsWhatEachNameDelivers) {
  const auto lines = platform::KeyListLines();
  const char* expected[] = {"Alt+X 0 45",
                            "q 113",
                            "P 80",
                            "+ 43",
                            "F11 -",
                            "F12 -",
                            "Ctrl+Break 3 break",
                            "Shift+F1 0 84",
                            "Ctrl+F5 0 98",
                            "Alt+F10 0 113",
                            "Ctrl+Right 0 116",
                            "Ctrl+A 1",
                            "Ctrl+S 19",
                            "Space 32",
                            "Enter 13",
                            "PgDn 0 81",
                            "Ctrl+2 0 3",
                            "Ctrl+Up -"};
  for (const char* line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

TEST(KeyListLines, EveryListedNameParsesToWhatItsLineSays) {
  const auto lines = platform::KeyListLines();
  ASSERT_FALSE(lines.empty());
  std::set<std::string> names;
  for (const std::string& line : lines) {
    const size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const std::string name = line.substr(0, space);
    EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
    EXPECT_EQ(name.rfind("Num:", 0), std::string::npos) << line;
    const auto event = KeyByName(name);
    ASSERT_TRUE(event.has_value()) << line;
    std::string said;
    switch (event->kind) {
      case KeyEvent::Kind::kNothing:
        said = "-";
        break;
      case KeyEvent::Kind::kHost:
        said = "host";  // script keys are the program's; none is the host's
        break;
      case KeyEvent::Kind::kBreak:
        said = std::to_string(event->stroke.ascii) + " break";
        break;
      case KeyEvent::Kind::kKeystroke:
        said = event->stroke.ascii ? std::to_string(event->stroke.ascii)
                                   : "0 " + std::to_string(event->stroke.scan);
        break;
    }
    EXPECT_EQ(line.substr(space + 1), said) << line;
  }
}

TEST(KeyListLines, ListsEverySingleCharacterAndModifierSpelling) {
  const auto lines = platform::KeyListLines();
  std::set<std::string> names;
  for (const std::string& line : lines) names.insert(line.substr(0, line.find(' ')));
  for (int c = 0x21; c <= 0x7E; ++c) {
    EXPECT_EQ(names.count(std::string(1, static_cast<char>(c))), 1u) << c;
  }
  for (const char* mod : {"Shift+", "Ctrl+", "Alt+"}) {
    for (const char* base : {"A", "Z", "0", "9", "-", "/", "Esc", "Del", "F12", "PgUp"}) {
      EXPECT_EQ(names.count(std::string(mod) + base), 1u) << mod << base;
    }
  }
  // Letters are spelled upper-case after a modifier.
  EXPECT_EQ(names.count("Alt+x"), 0u);
}

}  // namespace
