#include "entry/command_line.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "entry/demo_recording.h"
#include "platform/console/line_editor.h"
#include "platform/keyboard/host_keys.h"
#include "platform/platform.h"

UsageError Usage(const std::string& what) {
  return {"lumatrel: " + what + "; see 'lumatrel --help'"};
}

namespace {

// FILE is typed at the prompt, so it must be a line the prompt takes: at most kLineInputMax
// characters, none of them a control character (the line input ignores those, and the name
// opened would not be the one given).
std::optional<UsageError> UntypableFile(std::string_view file) {
  if (file.size() > static_cast<size_t>(kLineInputMax)) {
    return Usage("FILE has " + std::to_string(file.size()) + " characters, the prompt takes " +
                 std::to_string(kLineInputMax));
  }
  for (char c : file) {
    const auto code = static_cast<unsigned char>(c);
    if (!platform::TypedAsGiven(code)) {
      return Usage("FILE holds control code " + std::to_string(code) + ", not for the prompt");
    }
  }
  return std::nullopt;
}

UsageError BadPace(std::string_view value) {
  return Usage("--pace takes a number of samples per second (" +
               std::to_string(platform::kLowestPace) + " to " +
               std::to_string(platform::kHighestPace) + ") or 'full', not '" + std::string(value) +
               "'");
}

// One line a host key's action, from the host keys' table.
std::string HostKeysHelp() {
  std::string lines;
  for (const platform::HostKeyAction& action : platform::HostKeyActions()) {
    std::string chords = platform::HostKeyChords(action.host);
    chords.resize(std::max<size_t>(chords.size() + 1, 21), ' ');
    lines += "  " + chords + std::string(action.words) + "\n";
  }
  return lines;
}

// --listen: the source is the program's standard input, recorded at the pace.
std::optional<UsageError> SettleListen(const RenderOptions& render, CommandLine& options) {
  if (!options.listen) return std::nullopt;
  if (options.file) {
    return Usage("--listen reads the sound server, not FILE '" + *options.file + "'");
  }
  if (options.pace == platform::kFullPace) {
    return Usage("--listen records at a pace in samples per second, not 'full'");
  }
  if (options.pace && *options.pace > kHighestListenRate) {
    return Usage("--listen records at most " + std::to_string(kHighestListenRate) +
                 " samples per second");
  }
  if (render.out && !render.seconds) {
    return Usage("--render with --listen needs --seconds (a source never ends)");
  }
  options.file = "";
  return std::nullopt;
}

}  // namespace

std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine options;
  RenderOptions render;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    bool taken = false;
    if (!options_ended) {
      if (auto error = TakeRenderOption(args, i, render, &taken)) return *error;
    }
    if (taken) {
      continue;
    } else if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && (arg == "--pace" || arg.starts_with("--pace="))) {
      std::string_view value;
      if (arg == "--pace") {
        if (i + 1 == args.size())
          return Usage("--pace needs a value (samples per second or 'full')");
        value = args[++i];
      } else {
        value = arg.substr(7);
      }
      const auto pace = platform::ParsePace(value);
      if (!pace) return BadPace(value);
      options.pace = *pace;
    } else if (!options_ended && (arg == "--listen" || arg.starts_with("--listen="))) {
      if (arg != "--listen") {
        options.listen = std::string(arg.substr(9));
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
        options.listen = std::string(args[++i]);
      } else {
        options.listen = "mic";
      }
      if (options.listen->empty()) options.listen = "mic";
    } else if (!options_ended && arg == "--sound") {
      options.sound = true;
    } else if (!options_ended && arg == "--hold-report") {
      options.hold_report = true;
    } else if (!options_ended && (arg == "--help" || arg == "--version")) {
      if (options.request == CommandLine::Request::kRun) {
        options.request =
            arg == "--help" ? CommandLine::Request::kHelp : CommandLine::Request::kVersion;
      }
    } else if (!options_ended && arg.starts_with("-") && arg != "-") {
      return Usage("unknown option '" + std::string(arg) + "'");
    } else if (options.file) {
      return Usage("unexpected argument '" + std::string(arg) + "' (one FILE at most)");
    } else {
      if (auto error = UntypableFile(arg)) return *error;
      options.file = std::string(arg);
    }
  }
  if (auto error = SettleListen(render, options)) return *error;
  if (auto error = SettleRender(render, options)) return *error;
  return options;
}

std::variant<CommandLine, UsageError> ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(std::span<const std::string_view>(args));
}

std::variant<CommandLine, int> ParseOrComplain(int argc, const char* const* argv) {
  std::variant<CommandLine, UsageError> parsed;
  try {
    parsed = ParseCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "lumatrel: out of memory\n");
    return 1;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return kUsageExitCode;
  }
  return std::move(*std::get_if<CommandLine>(&parsed));
}

bool HoldReportGiven(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--hold-report") return true;
  }
  return false;
}

std::string HelpText() {
  return R"(Usage: lumatrel [--pace N|full] [--sound] [--hold-report] [--] [FILE]
       lumatrel --listen [mic|playing|SOURCE] [--pace N] [--sound] [--hold-report]
       lumatrel --render OUT [--pace N] [--fps F] [--scale S] [--keys SCRIPT] [--seconds T] FILE
       lumatrel --render OUT --listen [mic|playing|SOURCE] --seconds T [--pace N] [...]
       lumatrel --help | --version

Shows the bytes of FILE, every byte a sample 0..255, as an oscilloscope picture in a window: a
sweeping trace, an X-Y dot display and a status panel. FILE is typed at the file-name prompt for
you (126 characters at most); without it the prompt asks. An empty FILE ("") reads standard
input. )" +
         DemoRecordingHint(ProgramDirectory()) + R"(

Options:
  --pace N|full  start at N samples a second, or at full speed (no limit)
  --sound        sound on from the start
  --listen [mic|playing|SOURCE]
                 instead of FILE, what the sound server hears, live: its default input (mic,
                 the default), what the desktop plays (playing: the default output's monitor),
                 or a source by its name (pactl list short sources); recorded 8-bit mono at the
                 pace (8000 samples a second, or --pace N) and read as standard input is
  --hold-report  after a failure, keep its report on the terminal until a key (the desktop
                 entry's: its terminal window closes when the program ends)
  --help         show this help and exit
  --version      show the version and exit
  --             end of the options (for a FILE that starts with -)

Rendering a video (no window; as fast as the machine allows, on a virtual clock at the pace):
  --render OUT   write the picture and its sound to OUT: .mp4 or .mov (H.264, AAC), .webm
                 (VP9, Opus) or .mkv (lossless: FFV1 RGB, FLAC); ends when the program does,
                 one second after the end of the data, or at --seconds
  --fps F        frames per second of virtual time, 1 to 240 (60)
  --scale S      picture scale, 1 to 6 (2: 1280x960)
  --keys SCRIPT  keys at times: words SECONDS:KEY, KEY as lumatrel-replay --key takes it
                 (1.5:P 4:c 9:Space); # starts a comment
  --seconds T    render at most T seconds
  Ctrl+C stops the render; OUT then holds what was rendered so far and plays.

Keys of the program (in the window and the terminal):
  1..9, 0    speed: the wait at each sweep end, 0 ms (1, shown as 500) to 450 ms (0)
  + -        more / fewer nodes per sweep (22 to 70)
  T B        top (X-Y) panel / bottom (trace) panel off and on
  M          mode: simulated stereo or mono
  C          next drawing colour
  P          pause at the next sweep end; any key goes on
  Q          quit
  Ctrl+C     the break in the terminal (Ctrl+Break in the window)
Keys of the host (the program never sees them):
)" + HostKeysHelp() +
         R"(
Exit status:
  0      after Q
  1      no display (graphics could not start), or no terminal; with --render, the video
         could not be written
  2..5   the file could not be opened or read: not found, path not found, no free handle,
         access denied (with a "Runtime error" report on standard output)
  150+n  a device failure (critical error n)
  64     a usage error on the command line
  255    a break: Ctrl+C, Ctrl+Break, closing the window, SIGINT, SIGTERM, SIGHUP; with
         --render, Ctrl+C (SIGINT, SIGTERM, SIGHUP) stopped the render
)";
}

std::string VersionText() {
  return std::string("lumatrel ") + LUMATREL_VERSION + "\n";
}
