/*
 * Finds which part of the strip differs between two images, and turns the strip's palette indices
 * into 32-bit pixels for a window surface or a texture. The box from the comparison can limit the
 * surface painting, which enlarges by a whole scale; the texture upload writes the full strip, one
 * texel to a pixel.
 */
#include "platform/hosts/real/strip_paint.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/changed_rows.h"

namespace platform {

StripBox ChangedStripBox(const StripImage& now, const StripImage& was) {
  static_assert(kStripWidth % 8 == 0);
  // Starts inside out, so the first differing row sets all four edges; with no difference, right
  // stays 0 and the box counts as empty.
  StripBox box{kStripWidth, kStripRows, 0, 0};
  for (int y = 0; y < kStripRows; ++y) {
    int left = 0;
    int right = 0;
    if (!DifferingColumns(now.pixels.data() + y * kStripWidth, was.pixels.data() + y * kStripWidth,
                          kStripWidth, &left, &right)) {
      continue;
    }
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
  }
  return box;
}

void PaintStrip(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
                const StripImage& strip, const StripBox& box) {
  const int scale = fit.scale;
  auto* base = static_cast<uint8_t*>(surface->pixels);
  const ptrdiff_t left = (static_cast<ptrdiff_t>(fit.left) + box.left * scale) * 4;
  const size_t row_bytes = static_cast<size_t>(box.right - box.left) * scale * sizeof(uint32_t);
  for (int y = box.top; y < box.bottom; ++y) {
    uint8_t* top = base + static_cast<ptrdiff_t>(fit.strip_top + y * scale) * surface->pitch;
    auto* out = reinterpret_cast<uint32_t*>(top + left);
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t v = palette[strip.At(x, y) & 0x0F];
      for (int k = 0; k < scale; ++k) *out++ = v;
    }
    // The row just painted is the source for its repeats: at scale 3, a box 4 columns wide copies
    // 48 bytes twice.
    for (int k = 1; k < scale; ++k) {
      std::memcpy(top + static_cast<ptrdiff_t>(k) * surface->pitch + left, top + left, row_bytes);
    }
  }
}

void UploadStrip(void* pixels, int pitch, const StripImage& strip) {
  for (int y = 0; y < kStripRows; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    // The pitch is in bytes, hence the byte arithmetic before the cast; the alpha is forced
    // opaque.
    for (int x = 0; x < kStripWidth; ++x) out[x] = 0xFF000000u | kPalette[strip.At(x, y) & 0x0F];
  }
}

}  // namespace platform
