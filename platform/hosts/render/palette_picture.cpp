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
}

void PalettePicture::Paint(const Framebuffer& screen, bool all, uint8_t* const planes[3],
                           const int linesizes[3]) const {
  std::array<uint8_t, kBands> bands{};
  for (int band = 0; band < kBands; ++band) bands[band] = all || screen.BandDrawn(band);
  Paint(screen, bands, planes, linesizes);
}

void PalettePicture::Paint(const Framebuffer& screen, const std::array<uint8_t, kBands>& bands,
                           uint8_t* const planes[3], const int linesizes[3]) const {
  if (planes_ == Planes::kBgr0) {
    PaintPlane(screen, bands, 0, bgr0_, planes[0], linesizes[0]);
    return;
  }
  for (int p = 0; p < 3; ++p) {
    if (shift_[p] == 1 && scale_ % 2 == 1) {
      PaintBlended(screen, bands, lut_[p], planes[p], linesizes[p]);
    } else {
      PaintPlane(screen, bands, shift_[p], lut_[p], planes[p], linesizes[p]);
    }
  }
}

// A halved colour plane at an odd scale: a sample covers 2x2 picture pixels, which may fall on
// up to four screen pixels; it takes their mean, as a player's own scaler would.
void PalettePicture::PaintBlended(const Framebuffer& screen,
                                  const std::array<uint8_t, kBands>& bands,
                                  const std::array<uint8_t, 16>& lut, uint8_t* plane,
                                  int linesize) const {
  const int w = width() / 2;
  const int h = height() / 2;
  for (int cy = 0; cy < h; ++cy) {
    const int r0 = 2 * cy / scale_;
    const int r1 = (2 * cy + 1) / scale_;
    if (!bands[static_cast<size_t>(r0 >> kBandShift)] &&
        !bands[static_cast<size_t>(r1 >> kBandShift)]) {
      continue;
    }
    const uint8_t* a = screen.pixels.data() + r0 * kScreenWidth;
    const uint8_t* b = screen.pixels.data() + r1 * kScreenWidth;
    uint8_t* out = plane + static_cast<std::ptrdiff_t>(cy) * linesize;
    for (int cx = 0; cx < w; ++cx) {
      const int c0 = 2 * cx / scale_;
      const int c1 = (2 * cx + 1) / scale_;
      const int sum = lut[a[c0] & 15] + lut[a[c1] & 15] + lut[b[c0] & 15] + lut[b[c1] & 15];
      out[cx] = static_cast<uint8_t>((sum + 2) >> 2);
    }
  }
}

namespace {

// One screen row into `k` plane pixels a screen pixel.
template <typename Pixel, int kFixed>
void Widen(const uint8_t* src, const std::array<Pixel, 16>& lut, Pixel* out, int k) {
  const int n = kFixed > 0 ? kFixed : k;
  for (int x = 0; x < kScreenWidth; ++x) {
    const Pixel v = lut[src[x] & 15];
    for (int j = 0; j < n; ++j) out[j] = v;
    out += n;
  }
}

}  // namespace

// A plane sample covers scale >> shift screen pixels across (a whole number: the colour planes
// are halved only at an even scale) and as many rows down.
template <typename Pixel>
void PalettePicture::PaintPlane(const Framebuffer& screen, const std::array<uint8_t, kBands>& bands,
                                int shift, const std::array<Pixel, 16>& lut, uint8_t* plane,
                                int linesize) const {
  const int k = scale_ >> shift;
  const int h = height() >> shift;
  const size_t row_bytes = static_cast<size_t>(kScreenWidth) * k * sizeof(Pixel);
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    if (!bands[static_cast<size_t>(sy >> kBandShift)]) continue;
    const int y = sy * k;
    if (y >= h) break;
    uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * linesize;
    const uint8_t* src = screen.pixels.data() + sy * kScreenWidth;
    Pixel* out = reinterpret_cast<Pixel*>(row);
    switch (k) {
      case 1:
        Widen<Pixel, 1>(src, lut, out, k);
        break;
      case 2:
        Widen<Pixel, 2>(src, lut, out, k);
        break;
      default:
        Widen<Pixel, 0>(src, lut, out, k);
        break;
    }
    for (int dy = 1; dy < k; ++dy) std::memcpy(row + dy * linesize, row, row_bytes);
  }
}

}  // namespace platform
