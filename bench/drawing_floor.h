// The drawing floor: the program's sequence of drawing at fixed settings, done by the simplest
// code on a plain 640x480 byte array: a store per pixel, the graphics service's line rule, memset
// rows per bar, of the rows drawn in since the last bar (a flag a row).
// No platform layer, no graphics state, samples from memory. What the program costs above this
// is the price of being the program.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/graph/draw.h"

namespace bench {

struct FloorSettings {
  int node_count = 49;
  bool stereo = true;
  bool top = true;
  bool bottom = true;
};

inline constexpr int kFloorWidth = 640;
inline constexpr int kFloorHeight = 480;
inline constexpr uint8_t kFloorColour = 10;  // the trace colour at the start

struct PlainCanvas {
  uint8_t* pixels;  // kFloorWidth * kFloorHeight
  // Rows drawn in since a bar last cleared them: a bar clears only those, as the graphics
  // service clears only the bands drawn in.
  uint8_t rows_drawn[kFloorHeight] = {};

  void Pixel(int x, int y) {
    pixels[y * kFloorWidth + x] = kFloorColour;
    rows_drawn[y] = 1;
  }

  // The graphics service's own line rule, on this array.
  void Line(int x1, int y1, int x2, int y2) {
    platform::DrawLineOn({pixels, kFloorWidth, kFloorHeight}, x1, y1, x2, y2, kFloorColour);
    if (y1 > y2) std::swap(y1, y2);
    std::memset(rows_drawn + y1, 1, static_cast<size_t>(y2 - y1 + 1));
  }

  // Solid black, corners included, over the rows drawn in. The library's memset: with the width
  // known, GCC would expand it inline as rep stos, which is half as fast here.
  void Bar(int x1, int y1, int x2, int y2) {
    size_t width = static_cast<size_t>(x2 - x1 + 1);
    asm("" : "+r"(width));
    for (int y = y1; y <= y2; ++y) {
      if (!rows_drawn[y]) continue;
      std::memset(pixels + y * kFloorWidth + x1, 0, width);
      rows_drawn[y] = 0;
    }
  }
  // Every row as drawn in: the next bar clears all its rows.
  void MarkAllDrawn() { std::memset(rows_drawn, 1, sizeof rows_drawn); }
};

// A black byte array for the floor, placed like the program's screen (the same offset within a
// page), so both fill rows at the same alignment: memset's speed depends on it.
struct FloorCanvas {
  FloorCanvas();
  ~FloorCanvas();
  FloorCanvas(const FloorCanvas&) = delete;
  FloorCanvas& operator=(const FloorCanvas&) = delete;

  uint8_t* storage;
  PlainCanvas plain;
};

// The same calls written as the replay tool's ops lines, to prove the sequence is the program's.
struct OpsTextCanvas {
  std::string text;

  void Pixel(int x, int y) { Add("PutPixel %d %d %d\n", x, y, kFloorColour); }
  void Line(int x1, int y1, int x2, int y2) { Add("Line %d %d %d %d\n", x1, y1, x2, y2); }
  void Bar(int x1, int y1, int x2, int y2) { Add("Bar %d %d %d %d\n", x1, y1, x2, y2); }

 private:
  template <class... Args>
  void Add(const char* format, Args... args) {
    char line[64];
    int n = std::snprintf(line, sizeof line, format, args...);
    text.append(line, static_cast<size_t>(n));
  }
};

// `passes` passes over `samples` from the program's start values, as the program draws them
// with the settings fixed from pass 1.
template <class Canvas>
void FloorPasses(const uint8_t* samples, long passes, const FloorSettings& s, Canvas& canvas) {
  const int step = 545 / s.node_count;
  int trace_x = 1, prev_x = 1, prev_y = 325, node = 0, xy_base = 300;
  int drift = 0, drift_dir = 1, drift_high = 255, drift_low = 0;
  uint32_t seed = 0;
  auto random255 = [&seed] {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((seed >> 16) % 255);
  };
  for (long i = 0; i < passes; ++i) {
    const int sample = samples[i];
    if (s.stereo && s.top) {
      drift += 3 * drift_dir;
      if (drift < drift_low || drift > drift_high) {
        drift_dir = -drift_dir;
        drift_high = random255();
        drift_low = random255();
        if (drift_high < 190) drift_high = 190;
        if (drift_low > 100) drift_low = 100;
        drift += 3 * drift_dir;
      }
    }
    ++node;
    trace_x += step;
    const int y = sample + 200;
    if (s.bottom) {
      canvas.Pixel(trace_x + 40, y);
      canvas.Line(prev_x + 40, prev_y, trace_x + 40, y);
    }
    prev_x = trace_x;
    prev_y = y;
    if (s.top) {
      const int v = s.stereo ? drift : sample;
      canvas.Pixel(xy_base + (v - 129) - 145, (sample + 80) / 2);
      xy_base = 320;
    }
    if (node > s.node_count) {
      if (s.bottom) canvas.Bar(35, 200, 605, 450);
      if (s.top || !s.bottom) canvas.Bar(35, 5, 315, 190);
      node = trace_x = prev_x = 0;
      prev_y = 325;
    }
  }
}

}  // namespace bench
