// The terminal's modes: the added ones left in the reverse order they were entered, a mode
// beyond the room refused whole, and terminfo strings without their padding marks.
#include "platform/hosts/real/terminal_modes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/hosts/real/alternate_screen.h"

namespace {

class AddedTerminalModes : public ::testing::Test {
 protected:
  void SetUp() override { platform::ClearAddedTerminalModes(); }
  void TearDown() override { platform::ClearAddedTerminalModes(); }
};

TEST_F(AddedTerminalModes, LeftInReverseOrder) {
  EXPECT_TRUE(platform::AddTerminalMode("<screen>", "</screen>"));
  EXPECT_TRUE(platform::AddTerminalMode("<wrap>", "</wrap>"));
  EXPECT_EQ(platform::AddedEnterBytes(), "<screen><wrap>");
  EXPECT_EQ(platform::AddedLeaveBytes(), "</wrap></screen>");
}

TEST_F(AddedTerminalModes, AModeBeyondTheRoomIsRefusedWhole) {
  EXPECT_FALSE(platform::AddTerminalMode(std::string(600, 'x'), "y"));
  EXPECT_FALSE(platform::AddTerminalMode("y", std::string(600, 'x')));
  EXPECT_TRUE(platform::AddTerminalMode("a", "b"));
  EXPECT_EQ(platform::AddedEnterBytes(), "a");
  EXPECT_EQ(platform::AddedLeaveBytes(), "b");
}

// DEC private modes as a terminal keeps them: set, reset and, where it keeps saved modes
// (XTSAVE, XTRESTORE, as xterm and rxvt do), saved and restored. Other sequences are ignored.
class ModeTerminal {
 public:
  explicit ModeTerminal(bool keeps_saved) : keeps_saved_(keeps_saved) {}
  void Feed(std::string_view bytes) {
    for (size_t at = bytes.find("\x1b[?"); at != std::string_view::npos;
         at = bytes.find("\x1b[?", at + 1)) {
      size_t end = bytes.find_first_not_of("0123456789;", at + 3);
      if (end == std::string_view::npos) return;
      std::string_view numbers = bytes.substr(at + 3, end - at - 3);
      while (!numbers.empty()) {
        const size_t semi = std::min(numbers.find(';'), numbers.size());
        Apply(std::stoi(std::string(numbers.substr(0, semi))), bytes[end]);
        numbers.remove_prefix(std::min(semi + 1, numbers.size()));
      }
    }
  }
  bool On(int mode) const { return modes_.at(mode); }
  std::map<int, bool> modes_ = {{7, true}, {1036, false}, {1039, false}};

 private:
  void Apply(int mode, char final_byte) {
    if (final_byte == 'h' || final_byte == 'l') modes_[mode] = final_byte == 'h';
    if (!keeps_saved_) return;
    if (final_byte == 's') saved_[mode] = modes_[mode];
    if (final_byte == 'r' && saved_.count(mode)) modes_[mode] = saved_[mode];
  }
  bool keeps_saved_;
  std::map<int, bool> saved_;
};

// Auto-wrap (mode 7) off while the program runs, and after it as the user had it where the
// terminal can say (it keeps saved modes), else on as terminals start; Meta and Alt (1036,
// 1039) the same way.
TEST(TerminalModes, TheUsersWrapModeIsBackWhereTheTerminalKeepsSavedModes) {
  struct Case {
    bool keeps_saved;
    bool user_wrap;
    bool wrap_after;
  } cases[] = {
      {true, true, true},
      {true, false, false},
      {false, true, true},
      {false, false, true},
  };
  for (const Case& c : cases) {
    ModeTerminal term(c.keeps_saved);
    term.modes_[7] = c.user_wrap;
    // Entered, left for a stop, entered again, left at the end.
    for (int round = 0; round < 2; ++round) {
      for (const platform::TerminalMode& mode : platform::kTerminalModes) term.Feed(mode.enter);
      EXPECT_FALSE(term.On(7)) << "wrapping while the program runs";
      EXPECT_TRUE(term.On(1036) && term.On(1039));
      for (size_t i = std::size(platform::kTerminalModes); i-- > 0;) {
        term.Feed(platform::kTerminalModes[i].leave);
      }
      EXPECT_EQ(term.On(7), c.wrap_after)
          << "keeps saved modes " << c.keeps_saved << ", user's wrap " << c.user_wrap;
      if (c.keeps_saved) {
        EXPECT_FALSE(term.On(1036) || term.On(1039));
      }
    }
  }
}

TEST(AlternateScreen, FromTerminfo) {
  platform::ScreenSwitch xterm = platform::AlternateScreen("xterm");
  EXPECT_NE(xterm.enter.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(xterm.leave.find("\x1b[?1049l"), std::string::npos);
  // The Linux console and a vt100 have none; an unknown type is no alternate screen either.
  for (const char* term : {"linux", "vt100", "no-such-terminal", ""}) {
    platform::ScreenSwitch none = platform::AlternateScreen(term);
    EXPECT_TRUE(none.enter.empty() && none.leave.empty()) << term;
  }
}

TEST(AlternateScreen, PaddingIsTakenOut) {
  EXPECT_EQ(platform::WithoutPadding("\x1b[?1049h$<5>"), "\x1b[?1049h");
  EXPECT_EQ(platform::WithoutPadding("a$<2*/>b"), "ab");
  EXPECT_EQ(platform::WithoutPadding("cost $5"), "cost $5");
  EXPECT_EQ(platform::WithoutPadding("$<unclosed"), "$<unclosed");
}

}  // namespace
