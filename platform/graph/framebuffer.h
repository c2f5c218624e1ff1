// The 640x480 graphics screen: one palette index (0..15) per pixel, row by row.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Rows are marked drawn in bands of 8: a line, the operation of every pass, then marks one or two
// bands with a store each, where marking its every row would cost more than drawing it.
inline constexpr int kBandShift = 3;
inline constexpr int kBandRows = 1 << kBandShift;
inline constexpr int kBands = kScreenHeight / kBandRows;

struct Framebuffer {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  // Bands of rows written since the host last showed the screen, 1 each: the drawing operations
  // mark every band they write in (a marked band may still hold what was shown), and a host that
  // shows the screen looks only at these, then clears them.
  std::array<uint8_t, kBands> bands_drawn{};

  uint8_t* Row(int y) { return pixels.data() + y * kScreenWidth; }
  uint8_t At(int x, int y) const { return pixels[y * kScreenWidth + x]; }
  bool RowMarked(int y) const { return bands_drawn[Band(y)] != 0; }
  void MarkRow(int y) { bands_drawn[Band(y)] = 1; }
  // first <= last, both on the screen.
  void MarkRows(int first, int last) {
    std::memset(bands_drawn.data() + (first >> kBandShift), 1,
                static_cast<size_t>((last >> kBandShift) - (first >> kBandShift) + 1));
  }
  // The rows between two rows on the screen, in either order. Both ends' bands take a store each;
  // only a span of three bands or more takes a loop.
  void MarkSpan(int y1, int y2) {
    const unsigned a = Band(y1);
    const unsigned b = Band(y2);
    bands_drawn[a] = 1;
    bands_drawn[b] = 1;
    if (a - b + 1 > 2u) [[unlikely]]
      MarkRows(a < b ? y1 : y2, a < b ? y2 : y1);
  }
  // Unsigned: the row is known to be on the screen, and the index needs no sign extension.
  static unsigned Band(int y) { return static_cast<unsigned>(y) >> kBandShift; }
  void MarkAll() { bands_drawn.fill(1); }
  void ClearMarks() { bands_drawn.fill(0); }
};

// The one screen the drawing operations write and the hosts show (see platform/host.h).
extern Framebuffer Screen;
// Set by every drawing operation: the screen may differ from what the host last showed.
inline bool ScreenChanged = false;

// The standard 16 colours as 0xRRGGBB, in palette order.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace platform
