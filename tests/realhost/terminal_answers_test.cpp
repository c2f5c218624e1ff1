// The terminal's answers at start picked out of what arrives with them: the user's wrap
// setting, the end of the answers, and every other byte kept in order as keys.
#include "platform/hosts/real/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PickStartAnswers;
using platform::UserWrap;

const char* Name(UserWrap wrap) {
  switch (wrap) {
    case UserWrap::kOn:
      return "on";
    case UserWrap::kOff:
      return "off";
    default:
      return "unknown";
  }
}

TEST(StartAnswers, PickedFromTheKeysAroundThem) {
  const std::string da1 = "\x1b[?62;22c";
  struct Case {
    std::string arrived;
    bool final;
    bool complete;
    UserWrap wrap;
    std::string keys;
  } cases[] = {
      {"\x1b[?7;1$y" + da1, false, true, UserWrap::kOn, ""},
      {"\x1b[?7;2$y" + da1, false, true, UserWrap::kOff, ""},
      {"\x1b[?7;3$y" + da1, false, true, UserWrap::kOn, ""},
      {"\x1b[?7;4$y" + da1, false, true, UserWrap::kOff, ""},
      // The mode unknown to the terminal, or not reported at all (tmux, st, alacritty).
      {"\x1b[?7;0$y" + da1, false, true, UserWrap::kUnknown, ""},
      {"\x1b[?1;2c", false, true, UserWrap::kUnknown, ""},
      // Typed ahead before the answers, typed between and after them: kept, in order, with the
      // keys' own sequences (an arrow, F5, Esc).
      {"ab\r\x1b[A\x1b[?7;2$yx\x1b[15~" + da1 + "q\x1b", false, true, UserWrap::kOff,
       "ab\r\x1b[Ax\x1b[15~q\x1b"},
      // A sequence of the same start that is no answer is a key's.
      {"\x1b[?25h" + da1, false, true, UserWrap::kUnknown, "\x1b[?25h"},
      // Cut short: held back while more may come; at the end, the keys'.
      {"a\x1b[?7;2", false, false, UserWrap::kUnknown, "a"},
      {"a\x1b[?7;2$", false, false, UserWrap::kUnknown, "a"},
      {"a\x1b[?7;2$y\x1b[?6", false, false, UserWrap::kOff, "a"},
      {"a\x1b", false, false, UserWrap::kUnknown, "a"},
      {"a\x1b[?7;2", true, false, UserWrap::kUnknown, "a\x1b[?7;2"},
      {"a\x1b", true, false, UserWrap::kUnknown, "a\x1b"},
      // Nothing answered.
      {"", true, false, UserWrap::kUnknown, ""},
  };
  for (const Case& c : cases) {
    const platform::StartAnswers got = PickStartAnswers(c.arrived, c.final);
    const std::string what = testing::PrintToString(c.arrived) + (c.final ? " (final)" : "");
    EXPECT_EQ(got.complete, c.complete) << what;
    EXPECT_STREQ(Name(got.wrap), Name(c.wrap)) << what;
    EXPECT_EQ(got.keys, c.keys) << what;
  }
}

}  // namespace
