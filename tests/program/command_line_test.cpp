/*
 * Runs argument lists through ParseCommandLine and checks which side of its result comes back: a
 * CommandLine with the options, or a UsageError with a message. Most tests are tables of argument
 * lists, with one table for accepted lines and another for rejected ones in each area: plain
 * options, rendering and listening. Rejected lines are matched by a fragment of the message, so
 * the rest of the wording can change freely. HoldReportGiven is checked apart, because it reads
 * the raw argument array instead of a parsed result.
 */
#include "entry/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The vector dies when this returns, so a result must not refer to the span or its elements. The
// characters behind the views belong to the callers' literals and strings, which live longer.
std::variant<CommandLine, UsageError> Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<platform::Pace> pace;
    bool sound;
    // The default lets rows that don't concern this flag leave it out, and they then check that it
    // stays off.
    bool hold_report = false;
  };
  const Case cases[] = {
      {{}, std::nullopt, false},
      {{"--hold-report", "a.voc"}, std::nullopt, false, true},
      {{"--pace", "500"}, 500, false},
      {{"--pace=full"}, platform::kFullPace, false},
      {{"--pace", "full", "--sound"}, platform::kFullPace, true},
      {{"--sound"}, std::nullopt, true},
      {{"--pace", "500", "--pace", "1000"}, 1000, false},  // the last one counts
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    // The streamed std::get runs only if the assertion fails. On success the variant holds a
    // CommandLine, and asking it for a UsageError would throw.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    EXPECT_EQ(std::get<CommandLine>(parsed).pace, c.pace);
    EXPECT_EQ(std::get<CommandLine>(parsed).sound, c.sound);
    EXPECT_EQ(std::get<CommandLine>(parsed).hold_report, c.hold_report);
  }
}

// The flag must be found even on a line that ParseCommandLine rejects, here because of "--bogus".
// The search ends at "--", since what follows is a name and not an option.
TEST(CommandLine, HoldReportSeenOnAWrongLine) {
  const char* wrong[] = {"lumatrel", "--hold-report", "--bogus"};
  EXPECT_TRUE(HoldReportGiven(3, wrong));
  const char* after_the_end[] = {"lumatrel", "--", "--hold-report"};
  EXPECT_FALSE(HoldReportGiven(3, after_the_end));  // a FILE of that name
}

TEST(CommandLine, UsageErrorsNameTheArgumentAndPointToHelp) {
  struct Case {
    std::vector<std::string_view> args;
    const char* named;
  };
  // One more than the 126 characters accepted in FileIsTypedAtThePrompt. It is a named string
  // because the table keeps only a view of it, so it must outlive the table.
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
    // rfind with start 0 can match only at the front, so this tests for a prefix.
    EXPECT_EQ(message.rfind("lumatrel: ", 0), 0u) << message;
    EXPECT_NE(message.find("--help"), std::string::npos) << message;
    // The message has to stay a single line without a newline of its own.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(CommandLine, FileIsTypedAtThePrompt) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<std::string> file;
  };
  const std::string longest(126, 'n');
  // No FILE and an empty FILE are different results: the first leaves the optional empty, the
  // second holds "". After "--" even "--help" is a name, which is why the request is also checked
  // to be kRun.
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
  // A request for help doesn't stop the parsing: a wrong option after it still makes the line an
  // error.
  EXPECT_TRUE(std::holds_alternative<UsageError>(Parse({"--help", "--bogus"})));
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind("Usage: lumatrel ", 0), 0u);
  // The help must mention each of these keys, options and numbers somewhere. The blanks around 64
  // and 255 keep them from matching inside a longer number.
  for (const char* key : {"F11", "Alt+Enter", "Ctrl+F11", "Ctrl+F12", "F12", "--pace", "--sound",
                          "--hold-report", "--version", "--", " 64 ", " 255 "}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(VersionText(), std::string("lumatrel ") + LUMATREL_VERSION + "\n");
}

TEST(CommandLine, RenderOptions) {
  // Mixes the "--fps=30" and "--scale 3" forms, as both must work for options with a value. The
  // pace and the file are read back from the render options.
  const auto parsed = Parse({"--render", "a.mp4", "--fps=30", "--scale", "3", "--keys", "k",
                             "--seconds", "2.5", "--pace", "4000", "f"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<UsageError>(parsed).message;
  const auto& render = std::get<CommandLine>(parsed).render;
  // Stops the test here if there are no render options, since the lines below dereference the
  // optional.
  ASSERT_TRUE(render);
  EXPECT_EQ(render->out, "a.mp4");
  EXPECT_EQ(render->fps, 30);
  EXPECT_EQ(render->scale, 3);
  EXPECT_EQ(render->keys, "k");
  EXPECT_EQ(render->seconds, 2.5);
  EXPECT_EQ(render->pace, 4000);
  EXPECT_EQ(render->file, "f");
  // The defaults: the window's pace for a file, 60 frames a second, 1280x960.
  const auto plain = Parse({"--render", "a.webm", "f"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(plain));
  EXPECT_EQ(std::get<CommandLine>(plain).render->pace, platform::kFilePace);
  EXPECT_EQ(std::get<CommandLine>(plain).render->fps, 60);
  EXPECT_EQ(std::get<CommandLine>(plain).render->scale, 2);
  // Without --seconds there is no limit stored, rather than a default length.
  EXPECT_FALSE(std::get<CommandLine>(plain).render->seconds);
  // The render options exist only when --render is given, so their presence tells the two modes
  // apart.
  EXPECT_FALSE(std::get<CommandLine>(Parse({"f"})).render);
}

TEST(CommandLine, RenderUsageErrors) {
  struct Case {
    std::vector<std::string_view> args;
    const char* named;
  };
  // Numbers are tried just outside their range, such as 241 for a limit of 240 frames a second,
  // and with trailing characters, as in "6x". "1e3" is refused too, although seconds may have a
  // fraction like 2.5. The last three rows show that the render options are errors on their own,
  // not silently ignored.
  const Case cases[] = {
      {{"--render"}, "--render needs a value"},
      {{"--render", "a.mp4"}, "--render needs a FILE"},
      {{"--render", "a.gif", "f"}, "'a.gif' is not a container"},
      {{"--render=", "f"}, "--render needs a file name"},
      {{"--render", "a.mp4", "--pace", "full", "f"}, "not 'full'"},
      {{"--render", "a.mp4", "--fps", "241", "f"}, "1 to 240, not '241'"},
      {{"--render", "a.mp4", "--fps", "0", "f"}, "not '0'"},
      {{"--render", "a.mp4", "--fps", "6x", "f"}, "not '6x'"},
      {{"--render", "a.mp4", "--scale", "0", "f"}, "1 to 6, not '0'"},
      {{"--render", "a.mp4", "--seconds", "0", "f"}, "not '0'"},
      {{"--render", "a.mp4", "--seconds", "1e3", "f"}, "not '1e3'"},
      {{"--render", "a.mp4", "--seconds", "86401", "f"}, "not '86401'"},
      {{"--render", "a.mp4", "--keys"}, "--keys needs a value"},
      {{"--scale", "2", "f"}, "--scale goes with --render"},
      {{"--seconds", "2", "f"}, "--seconds goes with --render"},
      {{"--keys", "k", "f"}, "--keys goes with --render"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.named;
    const std::string& message = std::get<UsageError>(parsed).message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_NE(message.find("--help"), std::string::npos) << message;
  }
}

}  // namespace

namespace {

TEST(CommandLine, ListenTakesAnOptionalSourceAndMakesTheFileEmpty) {
  struct Case {
    std::vector<std::string_view> args;
    std::string listen;
    bool sound = false;
  };
  // The source is optional, so the next argument is taken as its value unless it is an option:
  // "--listen --sound" keeps "mic" and turns sound on. An empty value after "=" also falls back to
  // "mic".
  const Case cases[] = {
      {{"--listen"}, "mic"},
      {{"--listen", "--sound"}, "mic", true},
      {{"--listen", "playing"}, "playing"},
      {{"--listen=alsa_input.usb-mic"}, "alsa_input.usb-mic"},
      {{"--listen="}, "mic"},
      {{"--sound", "--listen", "sink.monitor", "--pace", "44100"}, "sink.monitor", true},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    const CommandLine& options = std::get<CommandLine>(parsed);
    EXPECT_EQ(options.listen, c.listen);
    // An empty optional would not equal "", so this also proves that a file name was set and not
    // just left out.
    EXPECT_EQ(options.file, "") << "standard input is what is listened to";
    EXPECT_EQ(options.sound, c.sound);
  }
  const auto render = Parse({"--render", "a.mkv", "--listen", "--seconds", "10"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(render)) << std::get<UsageError>(render).message;
  // Listening fills in the empty name for a render too, so --render is satisfied here without a
  // FILE argument.
  EXPECT_EQ(std::get<CommandLine>(render).render->file, "");
}

TEST(CommandLine, ListenUsageErrors) {
  struct Case {
    std::vector<std::string_view> args;
    const char* named;
  };
  // A FILE clashes with --listen whichever comes first. The pace must be a number up to 384000, so
  // 384001 fails although the same value is within the range --pace has elsewhere. Rendering what
  // is listened to needs --seconds, as the accepted line in the test above has.
  const Case cases[] = {
      {{"--listen", "mic", "a.voc"}, "not FILE 'a.voc'"},
      {{"a.voc", "--listen"}, "not FILE 'a.voc'"},
      {{"--listen", "--pace", "full"}, "not 'full'"},
      {{"--listen", "--pace", "384001"}, "at most 384000"},
      {{"--render", "a.mkv", "--listen"}, "needs --seconds"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.named;
    const std::string& message = std::get<UsageError>(parsed).message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
  }
}

}  // namespace
