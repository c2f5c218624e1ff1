// What a render is asked for: the video file, the pace of the virtual clock, the frames, the
// keys and the length. Filled by the command line, read by the render host and its writer.
#pragma once

#include <optional>
#include <string>

#include "platform/pace/pace_ladder.h"

namespace platform {

inline constexpr int kDefaultRenderFps = 60;
inline constexpr int kLowestRenderFps = 1;
inline constexpr int kHighestRenderFps = 240;
inline constexpr int kDefaultRenderScale = 2;  // 1280x960, as the window opens
inline constexpr int kHighestRenderScale = 6;  // 3840x2880
inline constexpr double kLongestRender = 24 * 3600.0;

struct RenderSettings {
  std::string out;                  // OUT: the video file; its ending names the container
  Pace pace = kFilePace;            // samples per second of virtual time (never full)
  int fps = kDefaultRenderFps;      // frames per second of virtual time
  int scale = kDefaultRenderScale;  // whole-number scale of the 640x480 picture
  std::string keys;                 // --keys SCRIPT; empty: no keys
  std::optional<double> seconds;    // --seconds T: the render's longest length
  std::string file;                 // FILE, typed at the prompt ("" reads standard input)
};

}  // namespace platform
