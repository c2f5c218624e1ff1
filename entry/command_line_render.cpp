// The render's options on the real program's command line (--render and its companions).
#include <charconv>
#include <cmath>

#include "entry/command_line.h"
#include "platform/hosts/render/container_choice.h"

namespace {

// "--name VALUE" or "--name=VALUE"; false when args[i] is not the option.
bool OptionValue(std::span<const std::string_view> args, size_t& i, std::string_view name,
                 std::optional<std::string_view>* value) {
  const std::string_view arg = args[i];
  if (arg == name) {
    *value = i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt;
    return true;
  }
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

std::optional<int> WholeNumber(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> Seconds(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value <= 0 || value > platform::kLongestRender) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<UsageError> TakeRenderOption(std::span<const std::string_view> args, size_t& i,
                                           RenderOptions& render, bool* taken) {
  *taken = true;
  std::optional<std::string_view> value;
  const auto missing = [](std::string_view name, const char* what) {
    return Usage(std::string(name) + " needs a value (" + what + ")");
  };
  if (OptionValue(args, i, "--render", &value)) {
    if (!value) return missing("--render", "the video file to write");
    if (value->empty()) return Usage("--render needs a file name, not ''");
    render.out = std::string(*value);
  } else if (OptionValue(args, i, "--fps", &value)) {
    if (!value) return missing("--fps", "frames per second");
    render.fps = WholeNumber(*value, platform::kLowestRenderFps, platform::kHighestRenderFps);
    if (!render.fps) {
      return Usage("--fps takes frames per second, " + std::to_string(platform::kLowestRenderFps) +
                   " to " + std::to_string(platform::kHighestRenderFps) + ", not '" +
                   std::string(*value) + "'");
    }
  } else if (OptionValue(args, i, "--scale", &value)) {
    if (!value) return missing("--scale", "a whole number");
    render.scale = WholeNumber(*value, 1, platform::kHighestRenderScale);
    if (!render.scale) {
      return Usage("--scale takes a whole number 1 to " +
                   std::to_string(platform::kHighestRenderScale) + ", not '" + std::string(*value) +
                   "'");
    }
  } else if (OptionValue(args, i, "--keys", &value)) {
    if (!value) return missing("--keys", "a key script");
    render.keys = std::string(*value);
  } else if (OptionValue(args, i, "--seconds", &value)) {
    if (!value) return missing("--seconds", "the render's longest length");
    render.seconds = Seconds(*value);
    if (!render.seconds) {
      return Usage("--seconds takes a length in seconds (like 90 or 2.5, at most 86400), not '" +
                   std::string(*value) + "'");
    }
  } else {
    *taken = false;
  }
  return std::nullopt;
}

std::optional<UsageError> SettleRender(const RenderOptions& render, CommandLine& options) {
  if (!render.out) {
    if (render.fps) return Usage("--fps goes with --render");
    if (render.scale) return Usage("--scale goes with --render");
    if (render.keys) return Usage("--keys goes with --render");
    if (render.seconds) return Usage("--seconds goes with --render");
    return std::nullopt;
  }
  if (!platform::ChooseContainer(*render.out)) {
    return Usage("--render: '" + *render.out + "' is not a container I can write; name it " +
                 platform::KnownEndings());
  }
  if (!options.file) return Usage("--render needs a FILE to render");
  if (options.pace == platform::kFullPace) {
    return Usage("--render needs a pace in samples per second, not 'full'");
  }
  platform::RenderSettings settings;
  settings.out = *render.out;
  // A render's clock needs a pace: the window's for a file, whatever FILE is.
  settings.pace = options.pace.value_or(platform::kFilePace);
  settings.fps = render.fps.value_or(platform::kDefaultRenderFps);
  settings.scale = render.scale.value_or(platform::kDefaultRenderScale);
  settings.keys = render.keys.value_or("");
  settings.seconds = render.seconds;
  settings.file = *options.file;
  options.render = settings;
  return std::nullopt;
}
