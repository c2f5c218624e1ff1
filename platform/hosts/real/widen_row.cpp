#include "platform/hosts/real/widen_row.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

void WidenRowPlain(uint32_t* out, const uint8_t* src, int count, const SurfacePalette& palette,
                   int scale) {
  for (int x = 0; x < count; ++x) {
    const uint32_t v = palette[src[x] & 0x0F];
    for (int k = 0; k < scale; ++k) *out++ = v;
  }
}

#if defined(__x86_64__)

namespace {

// Sixteen indices at a time: each byte of the 16 palette entries is a table of its own, which
// one byte shuffle looks all sixteen up in; the four bytes are then woven into pixels and each
// pixel repeated by shuffles of whole pixels. Some ten times the speed of a pixel at a time.
template <int kScale, bool kStream>
__attribute__((target("ssse3"))) void WidenSixteens(uint32_t*& out, const uint8_t*& src, int blocks,
                                                    const SurfacePalette& palette) {
  const auto store = [](__m128i* o, __m128i v) {
    if constexpr (kStream) {
      _mm_stream_si128(o, v);
    } else {
      _mm_storeu_si128(o, v);
    }
  };
  alignas(16) uint8_t planes[4][16];
  for (int i = 0; i < 16; ++i) {
    for (int b = 0; b < 4; ++b) planes[b][i] = static_cast<uint8_t>(palette[i] >> (8 * b));
  }
  const __m128i p0 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i p1 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i p2 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i p3 = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low4 = _mm_set1_epi8(0x0F);
  for (int i = 0; i < blocks; ++i, src += 16) {
    const __m128i idx = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), low4);
    const __m128i b0 = _mm_shuffle_epi8(p0, idx), b1 = _mm_shuffle_epi8(p1, idx);
    const __m128i b2 = _mm_shuffle_epi8(p2, idx), b3 = _mm_shuffle_epi8(p3, idx);
    const __m128i lo01 = _mm_unpacklo_epi8(b0, b1), hi01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i lo23 = _mm_unpacklo_epi8(b2, b3), hi23 = _mm_unpackhi_epi8(b2, b3);
    const __m128i px[4] = {_mm_unpacklo_epi16(lo01, lo23), _mm_unpackhi_epi16(lo01, lo23),
                           _mm_unpacklo_epi16(hi01, hi23), _mm_unpackhi_epi16(hi01, hi23)};
    for (const __m128i& v : px) {
      auto* o = reinterpret_cast<__m128i*>(out);
      if constexpr (kScale == 1) {
        store(o, v);
      } else if constexpr (kScale == 2) {
        store(o, _mm_unpacklo_epi32(v, v));
        store(o + 1, _mm_unpackhi_epi32(v, v));
      } else if constexpr (kScale == 3) {
        store(o, _mm_shuffle_epi32(v, 0x40));      // 0 0 0 1
        store(o + 1, _mm_shuffle_epi32(v, 0xA5));  // 1 1 2 2
        store(o + 2, _mm_shuffle_epi32(v, 0xFE));  // 2 3 3 3
      } else {
        store(o, _mm_shuffle_epi32(v, 0x00));
        store(o + 1, _mm_shuffle_epi32(v, 0x55));
        store(o + 2, _mm_shuffle_epi32(v, 0xAA));
        store(o + 3, _mm_shuffle_epi32(v, 0xFF));
      }
      out += 4 * kScale;
    }
  }
}

template <bool kStream>
void WidenBlocks(uint32_t*& out, const uint8_t*& src, int blocks, const SurfacePalette& palette,
                 int scale) {
  switch (scale) {
    case 1:
      WidenSixteens<1, kStream>(out, src, blocks, palette);
      break;
    case 2:
      WidenSixteens<2, kStream>(out, src, blocks, palette);
      break;
    case 3:
      WidenSixteens<3, kStream>(out, src, blocks, palette);
      break;
    default:
      WidenSixteens<4, kStream>(out, src, blocks, palette);
      break;
  }
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

}  // namespace

void WidenRow(uint32_t* out, const uint8_t* src, int count, const SurfacePalette& palette,
              int scale) {
  const int blocks = count / 16;
  if (blocks > 0 && scale >= 1 && scale <= 4 && HasSsse3()) {
    // A long row past the cache (a large window's frame, which only the display reads again)
    // where the stores line up with it.
    const bool stream = (reinterpret_cast<uintptr_t>(out) & 15) == 0 &&
                        static_cast<size_t>(count) * scale * 4 >= kStreamRowBytes;
    if (stream) {
      WidenBlocks<true>(out, src, blocks, palette, scale);
    } else {
      WidenBlocks<false>(out, src, blocks, palette, scale);
    }
    count -= blocks * 16;
  }
  WidenRowPlain(out, src, count, palette, scale);
}

#else

void WidenRow(uint32_t* out, const uint8_t* src, int count, const SurfacePalette& palette,
              int scale) {
  WidenRowPlain(out, src, count, palette, scale);
}

#endif

}  // namespace platform
