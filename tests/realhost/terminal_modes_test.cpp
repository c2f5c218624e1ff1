// The terminal's modes: the added ones left in the reverse order they were entered, a mode
// beyond the room refused whole, and terminfo strings without their padding marks.
#include "platform/hosts/real/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>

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
