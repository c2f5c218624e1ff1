#include "platform/hosts/render/container_choice.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

struct Ending {
  std::string_view ending;
  ContainerChoice choice;
};

constexpr std::array<Ending, 4> kEndings = {{
    {".mp4", {"mp4", "libx264", "aac", false, ".webm (VP9 and Opus)"}},
    {".mov", {"mov", "libx264", "aac", false, ".webm (VP9 and Opus)"}},
    {".webm", {"webm", "libvpx-vp9", "libopus", false, ".mp4 (H.264 and AAC)"}},
    {".mkv", {"matroska", "ffv1", "flac", true, ""}},
}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() <= ending.size()) return false;  // a name, not an ending alone
  text.remove_prefix(text.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<ContainerChoice> ChooseContainer(std::string_view out) {
  for (const Ending& e : kEndings) {
    if (EndsWithIgnoringCase(out, e.ending)) return e.choice;
  }
  return std::nullopt;
}

std::string KnownEndings() {
  std::string text;
  for (size_t i = 0; i < kEndings.size(); ++i) {
    if (i > 0) text += i + 1 == kEndings.size() ? " or " : ", ";
    text += kEndings[i].ending;
  }
  return text;
}

}  // namespace platform
