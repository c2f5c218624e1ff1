// Every list of the host keys (--help, the man page, the README, the page's key table, from
// which its Keys list and host pad are made) names
// every chord of the host keys' table: a key added to the table and missed in a list fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "entry/command_line.h"
#include "platform/keyboard/host_keys.h"
#include "tests/program/doc_text.h"

namespace {

using doc_text::Between;
using doc_text::SourceFile;

// "F12" as a chord of its own, not the end of "Ctrl+F12" or "F11/F12", nor the start of "F120".
bool NamesChord(const std::string& list, std::string_view chord) {
  auto part_of_chord = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
  };
  for (size_t at = list.find(chord); at != std::string::npos; at = list.find(chord, at + 1)) {
    const size_t after = at + chord.size();
    if ((at == 0 || !part_of_chord(list[at - 1])) &&
        (after == list.size() || !std::isalnum(static_cast<unsigned char>(list[after])))) {
      return true;
    }
  }
  return false;
}

struct KeyList {
  const char* name;
  std::string text;
  bool page;  // the page's list: only the keys the page has
};

TEST(HostKeyLists, EveryListNamesEveryChord) {
  const std::string man = SourceFile("docs/lumatrel.1");
  const std::string readme = SourceFile("README.md");
  const std::string page = SourceFile("web/key-facts.js");
  const KeyList lists[] = {
      {"--help", Between(HelpText(), "Keys of the host", "\nExit status"), false},
      {"the man page's KEYS", Between(man, "\n.SH KEYS", "\n.SH "), false},
      {"README's Keys", Between(readme, "\n## Keys", "\n## "), false},
      {"the page's Keys list", Between(page, "export const HOST_KEYS", "];"), true},
  };
  for (const KeyList& list : lists) {
    ASSERT_FALSE(list.text.empty()) << list.name << " not found";
    for (const platform::HostKeyAction& action : platform::HostKeyActions()) {
      if (list.page && !action.on_page) continue;
      for (const platform::HostKeyPress& press : platform::HostKeyPresses()) {
        if (press.host != action.host) continue;
        EXPECT_TRUE(NamesChord(list.text, press.chord))
            << list.name << " lacks " << press.chord << " (" << action.words << ")";
      }
    }
  }
}

TEST(HostKeyLists, EveryPressHasAnActionAndEveryActionAPress) {
  for (const platform::HostKeyPress& press : platform::HostKeyPresses()) {
    int actions = 0;
    for (const platform::HostKeyAction& action : platform::HostKeyActions()) {
      actions += action.host == press.host;
    }
    EXPECT_EQ(actions, 1) << press.chord;
  }
  for (const platform::HostKeyAction& action : platform::HostKeyActions()) {
    EXPECT_FALSE(platform::HostKeyChords(action.host).empty()) << action.words;
  }
}

TEST(HostKeyLists, AChordIsNamedOnlyWhole) {
  EXPECT_TRUE(NamesChord("| `F12` | sound", "F12"));
  EXPECT_TRUE(NamesChord(".BR Ctrl+F11 \" / \" Ctrl+F12", "Ctrl+F12"));
  EXPECT_FALSE(NamesChord("Ctrl+F12 pace", "F12"));
  EXPECT_FALSE(NamesChord("(Ctrl+F11/F12)", "F12"));
  EXPECT_FALSE(NamesChord("Shift+F11", "F11"));
}

}  // namespace
