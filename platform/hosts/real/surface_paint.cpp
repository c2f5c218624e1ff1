/*
 * Turns the framebuffer's palette indices into 32-bit surface pixels, enlarged by a whole factor
 * or shrunk. Enlarging looks the colours up once for a source row, then copies the finished
 * surface row down for the remaining scale - 1 rows. Long copies bypass the cache, so that path
 * ends with a store fence; shrinking uses ordinary stores and picks its source pixels directly.
 */
#include "platform/hosts/real/surface_paint.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// A copy past the cache for a long row, as WidenRow writes it.
void CopyRow(uint8_t* to, const uint8_t* from, size_t bytes) {
#if defined(__x86_64__)
  if (bytes >= kStreamRowBytes) {
    // The streaming store needs a 16-byte aligned target, so single pixels go first: from an
    // address ending in hex 4, three of them. The source may stay unaligned.
    while ((reinterpret_cast<uintptr_t>(to) & 15) != 0 && bytes >= 4) {
      std::memcpy(to, from, 4);
      to += 4;
      from += 4;
      bytes -= 4;
    }
    for (; bytes >= 16; bytes -= 16, to += 16, from += 16) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(to),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }
  }
#endif
  // The tail of under 16 bytes after streaming, or the whole row when it was not streamed.
  std::memcpy(to, from, bytes);
}

}  // namespace

void PaintRows(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
               const Framebuffer& fb, int first, int end, int left, int right) {
  const int scale = fit.scale;
  auto* base = static_cast<uint8_t*>(surface->pixels);
  const int columns = right - left;
  const size_t row_bytes = static_cast<size_t>(columns) * scale * sizeof(uint32_t);
  const ptrdiff_t from = (static_cast<ptrdiff_t>(fit.left) + left * scale) * 4;
  for (int y = first; y < end; ++y) {
    uint8_t* top = base + static_cast<ptrdiff_t>(fit.top + y * scale) * surface->pitch;
    WidenRow(reinterpret_cast<uint32_t*>(top + from), fb.pixels.data() + y * kScreenWidth + left,
             columns, palette, scale);
    for (int k = 1; k < scale; ++k) {
      CopyRow(top + static_cast<ptrdiff_t>(k) * surface->pitch + from, top + from, row_bytes);
    }
  }
#if defined(__x86_64__)
  _mm_sfence();  // the streamed stores are in memory before the display is told of them
#endif
}

void PaintShrunk(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
                 const Framebuffer& fb) {
  auto* base = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < fit.h; ++y) {
    auto* out =
        reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(fit.top + y) * surface->pitch) +
        fit.left;
    // One source row for each surface row and no blending: source rows and columns that are not
    // picked leave no trace.
    const uint8_t* src = fb.pixels.data() + ShrunkSource(y, fit.h, kScreenHeight) * kScreenWidth;
    for (int x = 0; x < fit.w; ++x)
      out[x] = palette[src[ShrunkSource(x, fit.w, kScreenWidth)] & 0x0F];
  }
}

}  // namespace platform
