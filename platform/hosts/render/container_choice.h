// Which container and codecs a render writes, chosen by the ending of the output's name. Plain
// data: the command line refuses an unknown ending before anything runs.
//
//   .mp4 .mov  H.264 (libx264) and AAC: plays nearly everywhere
//   .webm      VP9 (libvpx) and Opus: for pages, and where no H.264 encoder is installed
//   .mkv       FFV1 (RGB, lossless) and FLAC: every pixel and every sample exact
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ContainerChoice {
  const char* format;       // libavformat's short name
  const char* video;        // libavcodec's encoder name
  const char* audio;        // libavcodec's encoder name
  bool lossless;            // RGB pictures and the samples as they are
  const char* alternative;  // what to use when an encoder is missing ("" when none)
};

// The choice for a file name, by its ending (case ignored); nothing for an unknown one.
std::optional<ContainerChoice> ChooseContainer(std::string_view out);
// The endings known, for messages: ".mp4, .mov, .webm or .mkv".
std::string KnownEndings();

// Why a picture of `width` x `height` at `fps` would not play everywhere in this container
// ("" when it does): H.264 beyond level 5.2, the most that players and hardware decoders
// generally take, with what would fit instead.
std::string BeyondPlayableLevel(const ContainerChoice& choice, int scale, int fps);

}  // namespace platform
