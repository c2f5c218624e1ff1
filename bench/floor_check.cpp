#include "bench/floor_check.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "bench/drawing_floor.h"
#include "bench/recording.h"
#include "bench/scenarios.h"
#include "platform/graph/framebuffer.h"

namespace bench {

namespace {

bool IsDrawing(const std::string& line) {
  return line.starts_with("PutPixel ") || line.starts_with("Line ") || line.starts_with("Bar ");
}

// The drawing lines of the acquisition loop: from "pass 1" on, without state changes and waits.
std::string LoopDrawing(const std::string& ops) {
  std::istringstream in(ops);
  std::string line, out;
  bool looping = false;
  while (std::getline(in, line)) {
    if (line == "pass 1") looping = true;
    if (looping && IsDrawing(line)) out += line + '\n';
  }
  return out;
}

std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb;
  for (long n = 1;; ++n) {
    bool ga = static_cast<bool>(std::getline(ia, la)), gb = static_cast<bool>(std::getline(ib, lb));
    if (!ga && !gb) return "";
    if (!ga || !gb || la != lb) {
      return "line " + std::to_string(n) + ": program \"" + (ga ? la : "<end>") + "\", floor \"" +
             (gb ? lb : "<end>") + "\"";
    }
  }
}

}  // namespace

std::string FloorMismatch(long passes) {
  const std::vector<uint8_t>& samples = RecordingBytes();
  if (static_cast<long>(samples.size()) < passes) return "the recording is shorter than the check";
  const FloorSettings& settings = StartSettings().floor;

  // The screen as start-up leaves it, for the floor to draw on.
  replay::Run(ProgramOptions(StartSettings(), 0));
  FloorCanvas canvas;
  std::memcpy(canvas.plain.pixels, platform::Screen.pixels.data(), platform::Screen.pixels.size());
  canvas.plain.MarkAllDrawn();  // as start-up leaves the screen's marks

  replay::Options options = ProgramOptions(StartSettings(), passes);
  options.record_ops = true;
  replay::Result result = replay::Run(options);
  if (result.ended != "passes") return "the program ended early: " + result.ended;

  OpsTextCanvas ops;
  FloorPasses(samples.data(), passes, settings, ops);
  std::string difference = FirstDifferentLine(LoopDrawing(result.ops), ops.text);
  if (!difference.empty()) return "drawing operations differ at " + difference;

  FloorPasses(samples.data(), passes, settings, canvas.plain);
  uint8_t* floor_end = canvas.plain.pixels + platform::Screen.pixels.size();
  uint8_t* at =
      std::mismatch(canvas.plain.pixels, floor_end, platform::Screen.pixels.begin()).first;
  if (at != floor_end) {
    long i = at - canvas.plain.pixels;
    return "pixels differ first at (" + std::to_string(i % kFloorWidth) + "," +
           std::to_string(i / kFloorWidth) + ")";
  }
  return "";
}

}  // namespace bench
