#include "platform/hosts/real/surface_paint.h"

#include <cstddef>
#include <cstring>

namespace platform {

namespace {

// One screen row widened scale times into out. With the scale known when compiled, the copies of
// a pixel are plain stores, not a loop of its own.
template <int kScale>
void WidenRow(uint32_t* out, const uint8_t* src, const SurfacePalette& palette, int scale) {
  const int n = kScale > 0 ? kScale : scale;
  for (int x = 0; x < kScreenWidth; ++x) {
    const uint32_t v = palette[src[x] & 0x0F];
    for (int k = 0; k < n; ++k) *out++ = v;
  }
}

using Widen = void (*)(uint32_t*, const uint8_t*, const SurfacePalette&, int);

Widen WidenFor(int scale) {
  switch (scale) {
    case 1:
      return WidenRow<1>;
    case 2:
      return WidenRow<2>;
    case 3:
      return WidenRow<3>;
    case 4:
      return WidenRow<4>;
    default:
      return WidenRow<0>;
  }
}

}  // namespace

void PaintRows(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
               const Framebuffer& fb, int first, int end) {
  const int scale = fit.scale;
  const Widen widen = WidenFor(scale);
  auto* base = static_cast<uint8_t*>(surface->pixels);
  const size_t row_bytes = static_cast<size_t>(fit.w) * sizeof(uint32_t);
  const ptrdiff_t left = static_cast<ptrdiff_t>(fit.left) * 4;
  for (int y = first; y < end; ++y) {
    uint8_t* top = base + static_cast<ptrdiff_t>(fit.top + y * scale) * surface->pitch;
    widen(reinterpret_cast<uint32_t*>(top + left), fb.pixels.data() + y * kScreenWidth, palette,
          scale);
    for (int k = 1; k < scale; ++k) {
      std::memcpy(top + static_cast<ptrdiff_t>(k) * surface->pitch + left, top + left, row_bytes);
    }
  }
}

void PaintShrunk(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
                 const Framebuffer& fb) {
  auto* base = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < fit.h; ++y) {
    auto* out =
        reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(fit.top + y) * surface->pitch) +
        fit.left;
    const uint8_t* src = fb.pixels.data() + ShrunkSource(y, fit.h, kScreenHeight) * kScreenWidth;
    for (int x = 0; x < fit.w; ++x)
      out[x] = palette[src[ShrunkSource(x, fit.w, kScreenWidth)] & 0x0F];
  }
}

}  // namespace platform
