// Glyph tables generated at build time from the Hershey .jhf files (see tools/fontgen).
#pragma once

#include <cstdint>

namespace platform::fonts {

inline constexpr int kFirstChar = 32;
inline constexpr int kGlyphCount = 95;  // characters 32..126

// Font units, y down. x is measured from the glyph's left margin, y from the top of the
// font's cell, so both are >= 0 for every stroke end.
struct Segment {
  std::int8_t x1, y1, x2, y2;
};

struct Glyph {
  std::uint8_t advance;  // right margin - left margin
  std::uint16_t first;   // index of the glyph's first segment
  std::uint16_t count;
};

struct FontData {
  const Glyph* glyphs;  // kGlyphCount entries, in ASCII order
  const Segment* segments;
  int height;  // top of the cell to the lowest descender, in font units
};

extern const FontData kTriplexData;  // rowmant.jhf
extern const FontData kSimplexData;  // rowmans.jhf

}  // namespace platform::fonts
