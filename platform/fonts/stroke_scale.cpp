#include "platform/fonts/stroke_scale.h"

#include <algorithm>

#include "platform/fonts/stroked_font.h"

namespace platform::fonts {
namespace {

struct Ratio {
  int num;
  int den;
};

constexpr Ratio kSizeRatio[kMaxStrokeSize] = {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                              {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

// Pixels per font unit at size 4. Both Hershey faces have a 32-unit cell (21-unit capitals).
//
// Triplex sets the status title: "Status Screen" (243 units) at size 1 is 182 px wide from
// x=400 and its cell 25 rows from y=10, clear of x=605 and of the status rows at y=45,
// while still filling most of that corner.
constexpr Ratio kTriplexUnit{5, 4};

// Small is as large as the two tightest texts allow: the key legend (1747 units) must fit
// 610 px at size 4, and "Bottom :" (139 units) must end before x=390 at size 5, which caps
// the factor at 0.3237. 8/25 gives the label 59 of its 60 px, the legend 559 px, capitals
// 7 px at size 4, and a 15-row cell at size 5 inside the 20-px row pitch.
constexpr Ratio kSmallUnit{8, 25};

}  // namespace

bool StrokeScaleFor(int font, int size, StrokeScale& scale) {
  Ratio unit{};
  if (font == kTriplexFont) {
    unit = kTriplexUnit;
  } else if (font == kSmallFont) {
    unit = kSmallUnit;
  } else {
    return false;
  }
  const Ratio r = kSizeRatio[std::clamp(size, kMinStrokeSize, kMaxStrokeSize) - 1];
  scale.num = std::int64_t{unit.num} * r.num;
  scale.den = std::int64_t{unit.den} * r.den;
  return true;
}

}  // namespace platform::fonts
