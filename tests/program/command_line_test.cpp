#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::variant<CommandLine, UsageError> Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<platform::Pace> pace;
    bool sound;
  };
  const Case cases[] = {
      {{}, std::nullopt, false},
      {{"--pace", "500"}, 500, false},
      {{"--pace=full"}, platform::kFullPace, false},
      {{"--pace", "full", "--sound"}, platform::kFullPace, true},
      {{"--sound"}, std::nullopt, true},
      {{"--pace", "500", "--pace", "1000"}, 1000, false},  // the last one counts
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    EXPECT_EQ(std::get<CommandLine>(parsed).pace, c.pace);
    EXPECT_EQ(std::get<CommandLine>(parsed).sound, c.sound);
  }
}

TEST(CommandLine, UsageErrorsNameTheArgumentAndPointToHelp) {
  struct Case {
    std::vector<std::string_view> args;
    const char* named;
  };
  const Case cases[] = {
      {{"--pace"}, "--pace needs a value"},
      {{"--pace", "fast"}, "'fast'"},
      {{"--pace", "0"}, "'0'"},
      {{"--pace", "-3"}, "'-3'"},
      {{"--pace="}, "''"},
      {{"--pace", "8000x"}, "'8000x'"},
      {{"--pace", "100000001"}, "'100000001'"},
      {{"--speed"}, "unknown option '--speed'"},
      {{"--sound=yes"}, "unknown option '--sound=yes'"},
      {{"-p"}, "unknown option '-p'"},
      {{"VOICE.VOC"}, "unexpected argument 'VOICE.VOC'"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.named;
    const std::string& message = std::get<UsageError>(parsed).message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_EQ(message.rfind("lumatrel: ", 0), 0u) << message;
    EXPECT_NE(message.find("--help"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
