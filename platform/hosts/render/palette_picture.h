// The 640x480 palette screen as the three planes of a video picture at a whole-number scale,
// nearest neighbour: every screen pixel a square of scale x scale, each colour one exact triple.
// In YUV (BT.709, limited range) the colour planes may be halved both ways: at an even scale each
// of their samples still covers one screen pixel only, so no colour bleeds across an edge; at an
// odd one a sample on an edge takes the mean of the screen pixels it covers. In RGB (one plane,
// B, G, R and a spare byte a pixel) the colours are the palette's own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graph/framebuffer.h"

namespace platform {

class PalettePicture {
 public:
  enum class Planes { kYuv, kBgr0 };
  // chroma_shift 1: the colour planes (1 and 2) at half width and height (YUV only).
  PalettePicture(int scale, Planes planes, int chroma_shift);

  int width() const { return kScreenWidth * scale_; }
  int height() const { return kScreenHeight * scale_; }
  // Paints the rows of `screen` whose bands are marked (every row when `all`) into the planes.
  void Paint(const Framebuffer& screen, bool all, uint8_t* const planes[3],
             const int linesizes[3]) const;
  // The same for the bands whose entry in `bands` (kBands of them) is not 0.
  void Paint(const Framebuffer& screen, const std::array<uint8_t, kBands>& bands,
             uint8_t* const planes[3], const int linesizes[3]) const;
  // The value plane p holds for palette colour c (YUV).
  uint8_t Value(int p, int c) const { return lut_[p][c & 15]; }

 private:
  template <typename Pixel>
  void PaintPlane(const Framebuffer& screen, const std::array<uint8_t, kBands>& bands, int shift,
                  const std::array<Pixel, 16>& lut, uint8_t* plane, int linesize) const;
  void PaintBlended(const Framebuffer& screen, const std::array<uint8_t, kBands>& bands,
                    const std::array<uint8_t, 16>& lut, uint8_t* plane, int linesize) const;

  int scale_;
  Planes planes_;
  std::array<int, 3> shift_;
  std::array<std::array<uint8_t, 16>, 3> lut_{};
  std::array<uint32_t, 16> bgr0_{};
};

}  // namespace platform
