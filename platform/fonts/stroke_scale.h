// Font-unit to pixel conversion for one font at one size.
#pragma once

#include <cstdint>

namespace platform::fonts {

struct StrokeScale {
  std::int64_t num = 1;
  std::int64_t den = 1;

  // Rounds half up; callers pass only non-negative offsets (pen positions, cell-relative
  // coordinates), so the same text at any origin lands on the same pixel pattern.
  constexpr int Apply(std::int64_t units) const {
    return static_cast<int>((2 * units * num + den) / (2 * den));
  }
};

// Pixels per font unit at size 4; chosen so the program's screens fit (see stroke_scale.cpp).
// Returns false for a font number that has no stroked face.
bool StrokeScaleFor(int font, int size, StrokeScale& scale);

}  // namespace platform::fonts
