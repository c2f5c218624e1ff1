// The command line of the real program: the host's own options. Read before the terminal is
// touched; a usage error is one line for standard error and exit status 64.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/pace/pace_ladder.h"

struct CommandLine {
  std::optional<platform::Pace> pace;  // --pace N|full; none: by the kind of input
  bool sound = false;                  // --sound: sound on from the start
};

struct UsageError {
  std::string message;  // one line, without its line end
};

inline constexpr int kUsageExitCode = 64;  // EX_USAGE

// args: the arguments after the program's name.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> args);
// The same from main's argc and argv.
std::variant<CommandLine, UsageError> ParseCommandLine(int argc, const char* const* argv);
