// The terminal's enter and leave bytes: every mode left in the reverse order it was entered,
// nothing written twice, and terminfo strings without their padding marks.
#include "platform/hosts/real/terminal_modes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/hosts/real/alternate_screen.h"

namespace {

std::string Drain(int fd) {
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

class TerminalModes : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearTerminalModes();
    ASSERT_EQ(pipe(fds_), 0);
  }
  void TearDown() override {
    platform::ClearTerminalModes();
    close(fds_[0]);
  }
  std::string Written() {
    close(fds_[1]);
    return Drain(fds_[0]);
  }
  int fds_[2];
};

TEST_F(TerminalModes, LeftInReverseOrderOnceEach) {
  platform::AddTerminalMode("<screen>", "</screen>");
  platform::AddTerminalMode("<wrap>", "</wrap>");
  platform::EnterTerminalModes(fds_[1]);
  EXPECT_TRUE(platform::TerminalModesInForce());
  platform::LeaveTerminalModes(fds_[1]);
  platform::LeaveTerminalModes(fds_[1]);  // a signal after the normal end finds nothing to do
  EXPECT_FALSE(platform::TerminalModesInForce());
  EXPECT_EQ(Written(), "<screen><wrap></wrap></screen>");
}

TEST_F(TerminalModes, NothingLeftThatWasNotEntered) {
  platform::AddTerminalMode("<screen>", "</screen>");
  platform::LeaveTerminalModes(fds_[1]);
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalModes, APairBeyondTheRoomIsRefusedWhole) {
  std::string big(600, 'x');
  EXPECT_FALSE(platform::AddTerminalMode(big, "y"));
  EXPECT_TRUE(platform::AddTerminalMode("a", "b"));
  platform::EnterTerminalModes(fds_[1]);
  platform::LeaveTerminalModes(fds_[1]);
  EXPECT_EQ(Written(), "ab");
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
