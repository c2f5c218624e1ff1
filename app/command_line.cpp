#include "app/command_line.h"

#include <vector>

namespace {

UsageError Usage(const std::string& what) {
  return {"lumatrel: " + what + "; see 'lumatrel --help'"};
}

UsageError BadPace(std::string_view value) {
  return Usage("--pace takes a number of samples per second (" +
               std::to_string(platform::kLowestPace) + " to " +
               std::to_string(platform::kHighestPace) + ") or 'full', not '" + std::string(value) +
               "'");
}

}  // namespace

std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--pace" || arg.starts_with("--pace=")) {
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
    } else if (arg == "--sound") {
      options.sound = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return Usage("unknown option '" + std::string(arg) + "'");
    } else {
      return Usage("unexpected argument '" + std::string(arg) + "'");
    }
  }
  return options;
}

std::variant<CommandLine, UsageError> ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(std::span<const std::string_view>(args));
}
