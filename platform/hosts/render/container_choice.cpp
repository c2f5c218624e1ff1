#include "platform/hosts/render/container_choice.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/graph/framebuffer.h"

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

// H.264 level 5.2: at most 36864 macroblocks (16x16) a picture and 2073600 a second.
constexpr int64_t kLevelFrameBlocks = 36864;
constexpr int64_t kLevelBlocksPerSecond = 2073600;

bool WithinLevel(int scale, int fps) {
  const int64_t blocks =
      int64_t{(kScreenWidth * scale + 15) / 16} * ((kScreenHeight * scale + 15) / 16);
  return blocks <= kLevelFrameBlocks && blocks * fps <= kLevelBlocksPerSecond;
}

}  // namespace

std::string BeyondPlayableLevel(const ContainerChoice& choice, int scale, int fps) {
  if (std::string_view(choice.video) != "libx264" || WithinLevel(scale, fps)) return "";
  std::string text = std::to_string(kScreenWidth * scale) + "x" +
                     std::to_string(kScreenHeight * scale) + " at " + std::to_string(fps) +
                     " fps is beyond H.264 level 5.2, the most players decode; take";
  int fits = scale;
  while (fits > 1 && !WithinLevel(fits, fps)) --fits;
  if (WithinLevel(fits, fps)) text += " --scale " + std::to_string(fits) + " or less,";
  int fastest = fps;
  while (fastest > 1 && !WithinLevel(scale, fastest)) --fastest;
  if (WithinLevel(scale, fastest)) text += " --fps " + std::to_string(fastest) + " or less,";
  return text + " or .mkv";
}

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
