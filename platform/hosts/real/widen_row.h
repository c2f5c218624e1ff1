// One row of screen pixels (palette indices) as window pixels, each repeated `scale` times: the
// presenting's inner loop, which turns every changed row of a frame into 32-bit pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

using SurfacePalette = std::array<uint32_t, 16>;  // palette index -> surface pixel

// Rows of a frame at least this many bytes long are written past the cache (measured at
// 2560x1920 flat out: the loop runs 13-20% faster than with the frame's rows written through
// its cache, as only the display reads them again).
inline constexpr size_t kStreamRowBytes = 4096;

// `count` indices from src (their low 4 bits) into count * scale pixels at out; scale >= 1. A
// long row may be written past the cache: an _mm_sfence() must follow before another thread or
// process reads it (PaintRows does).
void WidenRow(uint32_t* out, const uint8_t* src, int count, const SurfacePalette& palette,
              int scale);
// The same, a pixel at a time: what WidenRow must give, for tests.
void WidenRowPlain(uint32_t* out, const uint8_t* src, int count, const SurfacePalette& palette,
                   int scale);

}  // namespace platform
