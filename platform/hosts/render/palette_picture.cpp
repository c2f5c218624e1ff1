#include "platform/hosts/render/palette_picture.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

uint8_t Clamp8(double v) {
  const long r = std::lround(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

}  // namespace

PalettePicture::PalettePicture(int scale, Planes planes, int chroma_shift)
    : scale_(scale), planes_(planes), shift_{0, chroma_shift, chroma_shift} {
  for (int c = 0; c < 16; ++c) {
    const double r = (kPalette[c] >> 16) & 0xFF;
    const double g = (kPalette[c] >> 8) & 0xFF;
    const double b = kPalette[c] & 0xFF;
    // B, G, R, 0 in memory order, on a little-endian machine.
    bgr0_[c] = kPalette[c] & 0xFFFFFF;
    {
      const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      lut_[0][c] = Clamp8(16 + 219 * y / 255);
      lut_[1][c] = Clamp8(128 + 224 * (b - y) / 1.8556 / 255);
      lut_[2][c] = Clamp8(128 + 224 * (r - y) / 1.5748 / 255);
    }
  }
  for (int p = 0; p < 3; ++p) {
    const int w = width() >> shift_[p];
    source_x_[p].resize(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) source_x_[p][x] = static_cast<uint16_t>((x << shift_[p]) / scale_);
  }
}

void PalettePicture::Paint(const Framebuffer& screen, bool all, uint8_t* const planes[3],
                           const int linesizes[3]) const {
  if (planes_ == Planes::kBgr0) {
    PaintPlane(screen, all, source_x_[0], 0, bgr0_, planes[0], linesizes[0]);
    return;
  }
  for (int p = 0; p < 3; ++p) {
    PaintPlane(screen, all, source_x_[p], shift_[p], lut_[p], planes[p], linesizes[p]);
  }
}

template <typename Pixel>
void PalettePicture::PaintPlane(const Framebuffer& screen, bool all,
                                const std::vector<uint16_t>& source_x, int shift,
                                const std::array<Pixel, 16>& lut, uint8_t* plane,
                                int linesize) const {
  const int h = height() >> shift;
  const size_t w = source_x.size();
  int painted_from = -1;  // the screen row the row above was painted from
  for (int y = 0; y < h; ++y) {
    const int sy = (y << shift) / scale_;
    if (!all && !screen.RowMarked(sy)) continue;
    uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * linesize;
    if (sy == painted_from) {
      std::memcpy(row, row - linesize, w * sizeof(Pixel));
      continue;
    }
    const uint8_t* src = screen.pixels.data() + sy * kScreenWidth;
    Pixel* out = reinterpret_cast<Pixel*>(row);
    for (size_t x = 0; x < w; ++x) out[x] = lut[src[source_x[x]] & 15];
    painted_from = sy;
  }
}

}  // namespace platform
