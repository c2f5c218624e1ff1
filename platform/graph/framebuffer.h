// The 640x480 graphics screen: one palette index (0..15) per pixel, row by row.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Rows are marked drawn in bands of 8: a line, the operation of every pass, then marks one or two
// bands with a store each, where marking its every row would cost more than drawing it. The same
// marks let a fill skip the bands it finds as a fill left them: clearing a panel each sweep then
// costs the rows the sweep drew in, not the panel.
inline constexpr int kBandShift = 3;
inline constexpr int kBandRows = 1 << kBandShift;
inline constexpr int kBands = kScreenHeight / kBandRows;

// What a band's marks say. A band drawn in since the host showed it, and one drawn in since a
// fill last left rows of it in one colour; drawing sets both with one store.
inline constexpr uint8_t kDrawnSinceShown = 1;
inline constexpr uint8_t kDrawnSinceFill = 2;
inline constexpr uint8_t kDrawn = kDrawnSinceShown | kDrawnSinceFill;

// The rows of a band the last fill left in one colour, from column x1 to x2: true of the screen
// while the band's kDrawnSinceFill mark is clear.
struct BandFill {
  int16_t x1 = 0;
  int16_t x2 = -1;
  int16_t first = 0;
  int16_t last = -1;
  uint8_t colour = 0;
};

struct Framebuffer {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  // Marks of each band of rows (the k... bits above). The drawing operations mark every band they
  // write in (a marked band may still hold what was shown); a host that shows the screen looks
  // only at bands marked kDrawnSinceShown, then clears that mark. Whoever writes pixels other
  // than through the drawing operations marks them too (MarkAll).
  std::array<uint8_t, kBands> band_marks{};
  std::array<BandFill, kBands> band_fills{};

  uint8_t* Row(int y) { return pixels.data() + y * kScreenWidth; }
  uint8_t At(int x, int y) const { return pixels[y * kScreenWidth + x]; }
  bool BandDrawn(int band) const { return (band_marks[band] & kDrawnSinceShown) != 0; }
  bool RowMarked(int y) const { return BandDrawn(static_cast<int>(Band(y))); }
  void MarkRow(int y) { band_marks[Band(y)] = kDrawn; }
  // first <= last, both on the screen.
  void MarkRows(int first, int last) {
    std::memset(band_marks.data() + (first >> kBandShift), kDrawn,
                static_cast<size_t>((last >> kBandShift) - (first >> kBandShift) + 1));
  }
  // The rows between two rows on the screen, in either order. Both ends' bands take a store each;
  // only a span of three bands or more takes a loop.
  void MarkSpan(int y1, int y2) {
    const unsigned a = Band(y1);
    const unsigned b = Band(y2);
    band_marks[a] = kDrawn;
    band_marks[b] = kDrawn;
    if (a - b + 1 > 2u) [[unlikely]]
      MarkRows(a < b ? y1 : y2, a < b ? y2 : y1);
  }
  // Unsigned: the row is known to be on the screen, and the index needs no sign extension.
  static unsigned Band(int y) { return static_cast<unsigned>(y) >> kBandShift; }
  void MarkAll() { band_marks.fill(kDrawn); }
  // The host has shown the screen: what fills left stays known.
  void ClearMarks() {
    for (uint8_t& m : band_marks) m &= static_cast<uint8_t>(~kDrawnSinceShown);
  }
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
