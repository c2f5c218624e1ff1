// The command line of the real program: the host's own options and the file name typed at the
// prompt for the user. Read before the terminal is touched; a usage error is one line for
// standard error and exit status 64.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/pace/pace_ladder.h"

struct CommandLine {
  enum class Request { kRun, kHelp, kVersion };
  std::optional<platform::Pace> pace;  // --pace N|full; none: by the kind of input
  bool sound = false;                  // --sound: sound on from the start
  Request request = Request::kRun;     // the first of --help and --version given
  std::optional<std::string> file;     // FILE, typed at the prompt ("": the empty name)
};

struct UsageError {
  std::string message;  // one line, without its line end
};

inline constexpr int kUsageExitCode = 64;  // EX_USAGE

// args: the arguments after the program's name.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> args);
// The same from main's argc and argv.
std::variant<CommandLine, UsageError> ParseCommandLine(int argc, const char* const* argv);

// What --help prints: the usage, the options, the keys and the exit codes.
std::string HelpText();
// What --version prints: "lumatrel VERSION" and a line end.
std::string VersionText();
