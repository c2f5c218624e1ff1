// The command line of the real program: the host's own options and the file name typed at the
// prompt for the user. Read before the terminal is touched; a usage error is one line for
// standard error and exit status 64.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/hosts/render/render_settings.h"
#include "platform/pace/pace_ladder.h"

// The render's options as given; --fps, --scale, --keys and --seconds go with --render only.
struct RenderOptions {
  std::optional<std::string> out;  // --render OUT
  std::optional<int> fps, scale;
  std::optional<std::string> keys;
  std::optional<double> seconds;
};

struct CommandLine {
  enum class Request { kRun, kHelp, kVersion };
  std::optional<platform::Pace> pace;  // --pace N|full; none: by the kind of input
  bool sound = false;                  // --sound: sound on from the start
  bool hold_report = false;            // --hold-report: a failure's report waits for a key
  Request request = Request::kRun;     // the first of --help and --version given
  std::optional<std::string> file;     // FILE, typed at the prompt ("": the empty name)
  // --listen [mic|playing|SOURCE]: the sound server's source as standard input (file "").
  std::optional<std::string> listen;
  // --render OUT: the program on the render host, into a video file, instead of the window.
  std::optional<platform::RenderSettings> render;
};

struct UsageError {
  std::string message;  // one line, without its line end
};

inline constexpr int kUsageExitCode = 64;  // EX_USAGE
// The fastest a sound server records at (PulseAudio's and PipeWire's limit).
inline constexpr platform::Pace kHighestListenRate = 384'000;

// A usage error's line: "lumatrel: WHAT; see 'lumatrel --help'".
UsageError Usage(const std::string& what);

// Takes args[i] (and its value, moving i on) when it is one of the render's options; `taken`
// tells whether it was. A bad value is a usage error.
std::optional<UsageError> TakeRenderOption(std::span<const std::string_view> args, size_t& i,
                                           RenderOptions& render, bool* taken);
// The render's settings from its options, once the whole line is read.
std::optional<UsageError> SettleRender(const RenderOptions& render, CommandLine& options);

// args: the arguments after the program's name.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> args);
// The same from main's argc and argv.
std::variant<CommandLine, UsageError> ParseCommandLine(int argc, const char* const* argv);
// The same, a failure told on standard error in one line: the command line, or the exit
// status to end with (kUsageExitCode for a usage error, 1 out of memory).
std::variant<CommandLine, int> ParseOrComplain(int argc, const char* const* argv);
// Whether --hold-report is among the options, on a line that is otherwise wrong too.
bool HoldReportGiven(int argc, const char* const* argv);

// What --help prints: the usage, the options, the keys and the exit codes.
std::string HelpText();
// What --version prints: "lumatrel VERSION" and a line end.
std::string VersionText();
