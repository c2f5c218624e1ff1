#include "entry/command_line.h"

#include <gtest/gtest.h>

#include <string>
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
  const std::string too_long(127, 'n');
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
      {{"a", "b"}, "unexpected argument 'b'"},
      {{"--", "a", "--"}, "unexpected argument '--'"},
      {{"-x", "--", "a"}, "unknown option '-x'"},  // -- ends the options only after it
      {{too_long}, "FILE has 127 characters, the prompt takes 126"},
      {{"a\tb"}, "control code 9"},
      {{"a\x7f"}, "control code 127"},
      {{"\r"}, "control code 13"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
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

TEST(CommandLine, FileIsTypedAtThePrompt) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<std::string> file;
  };
  const std::string longest(126, 'n');
  const Case cases[] = {
      {{}, std::nullopt},
      {{"VOICE.VOC"}, "VOICE.VOC"},
      {{""}, ""},  // the empty name: standard input
      {{"--", "-x"}, "-x"},
      {{"--", "--help"}, "--help"},
      {{"-"}, "-"},                // a name like any other
      {{"a b.voc "}, "a b.voc "},  // blanks are the name's own
      {{"--pace", "500", "a.voc", "--sound"}, "a.voc"},
      {{"--", "--pace"}, "--pace"},
      {{longest}, longest},
      {{"\xc3\xa4.voc"}, "\xc3\xa4.voc"},  // bytes from 0x80 on are typed as they come
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    EXPECT_EQ(std::get<CommandLine>(parsed).file, c.file);
    EXPECT_EQ(std::get<CommandLine>(parsed).request, CommandLine::Request::kRun);
  }
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(std::get<CommandLine>(Parse({"--help"})).request, CommandLine::Request::kHelp);
  EXPECT_EQ(std::get<CommandLine>(Parse({"--version"})).request, CommandLine::Request::kVersion);
  EXPECT_EQ(std::get<CommandLine>(Parse({"--version", "--help"})).request,
            CommandLine::Request::kVersion);  // the first one asked
  EXPECT_TRUE(std::holds_alternative<UsageError>(Parse({"--help", "--bogus"})));
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind("Usage: lumatrel ", 0), 0u);
  for (const char* key : {"F11", "Alt+Enter", "Ctrl+F11", "Ctrl+F12", "F12", "--pace", "--sound",
                          "--version", "--", " 64 ", " 255 "}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(VersionText(), std::string("lumatrel ") + LUMATREL_VERSION + "\n");
}

}  // namespace
