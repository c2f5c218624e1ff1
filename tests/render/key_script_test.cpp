#include "platform/hosts/render/key_script.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyScriptError;
using platform::ParseKeyScript;
using platform::TimedKey;

TEST(KeyScript, TimesAndKeysInTimeOrder) {
  const auto parsed = ParseKeyScript("# a comment line\n2:c 0.5:P\t1.25:Alt+X # after\n1.25::\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<TimedKey>>(parsed))
      << std::get<KeyScriptError>(parsed).message;
  const auto& keys = std::get<std::vector<TimedKey>>(parsed);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].seconds, 0.5);
  EXPECT_EQ(keys[0].event.stroke.ascii, 'P');
  EXPECT_EQ(keys[1].seconds, 1.25);  // Alt+X before ':' at the same time: the written order
  EXPECT_EQ(keys[1].event.stroke.ascii, 0);
  EXPECT_EQ(keys[1].event.stroke.scan, 45);
  EXPECT_EQ(keys[2].event.stroke.ascii, ':');
  EXPECT_EQ(keys[3].seconds, 2.0);
}

TEST(KeyScript, ErrorsNameTheLineAndTheWord) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"1:P\n\n2:Nokey", "line 3: unknown key name 'Nokey'"},
      {"P", "line 1: 'P' is not SECONDS:KEY"},
      {"-1:P", "'-1:P' is not SECONDS:KEY"},
      {"1e3:P", "'1e3:P' is not SECONDS:KEY"},
      {"1..2:P", "'1..2:P' is not SECONDS:KEY"},
      {".:P", "'.:P' is not SECONDS:KEY"},
      {"3:", "unknown key name ''"},
      // Bytes a terminal would act on are shown escaped, a long word cut short.
      {"1:\x1b[2J\x7f\xff", "unknown key name '\\x1b[2J\\x7f\\xff'"},
      {"\x01\\", "'\\x01\\x5c' is not SECONDS:KEY"},
      {"1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
       "unknown key name 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...'"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseKeyScript(c.text);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed)) << c.text;
    EXPECT_NE(std::get<KeyScriptError>(parsed).message.find(c.says), std::string::npos)
        << std::get<KeyScriptError>(parsed).message;
  }
}

}  // namespace
