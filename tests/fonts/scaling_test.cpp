// Sizes scale both fonts by the size table, relative to size 4, within one rounding.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "platform/fonts/stroked_font.h"
#include "tests/fonts/stroke_collector.h"

namespace {

using fonts_test::InkBox;
using platform::kSmallFont;
using platform::kTriplexFont;

struct SizeRatio {
  int size;
  int num;
  int den;
};

constexpr SizeRatio kSizes[] = {{1, 3, 5}, {2, 2, 3}, {3, 3, 4}, {4, 1, 1}, {5, 4, 3},
                                {6, 5, 3}, {7, 2, 1}, {8, 5, 2}, {9, 3, 1}, {10, 4, 1}};

constexpr std::string_view kSample = "The quick brown fox jumps over the lazy dog 0123456789";

class SizeScale : public testing::TestWithParam<std::tuple<int, SizeRatio>> {
 protected:
  int font() const { return std::get<0>(GetParam()); }
  SizeRatio ratio() const { return std::get<1>(GetParam()); }

  // Both values are rounded pixel counts, so each carries at most half a pixel of error.
  void ExpectScaled(int at_size, int at_four, int error_pixels, const char* what) const {
    const SizeRatio r = ratio();
    const long long diff =
        static_cast<long long>(r.den) * at_size - static_cast<long long>(r.num) * at_four;
    EXPECT_LE(2 * std::llabs(diff), static_cast<long long>(error_pixels) * (r.num + r.den))
        << what << ": " << at_size << " at size " << r.size << " vs " << at_four << " at size 4";
  }
};

TEST_P(SizeScale, AdvanceWidth) {
  ExpectScaled(platform::StrokeTextWidth(font(), ratio().size, kSample),
               platform::StrokeTextWidth(font(), 4, kSample), 1, "width");
}

TEST_P(SizeScale, CellHeight) {
  // The height counts both end rows, so scale the distance between them.
  ExpectScaled(platform::StrokeTextHeight(font(), ratio().size) - 1,
               platform::StrokeTextHeight(font(), 4) - 1, 1, "height");
}

TEST_P(SizeScale, InkExtent) {
  // An ink column is a snapped glyph origin plus a rounded offset (two roundings), an ink
  // row a single rounded offset; an extent takes the error of both of its ends.
  const fonts_test::Box a = InkBox(font(), ratio().size, 0, 0, kSample);
  const fonts_test::Box b = InkBox(font(), 4, 0, 0, kSample);
  ExpectScaled(a.max_x - a.min_x, b.max_x - b.min_x, 4, "ink width");
  ExpectScaled(a.max_y - a.min_y, b.max_y - b.min_y, 2, "ink height");
}

INSTANTIATE_TEST_SUITE_P(BothFonts, SizeScale,
                         testing::Combine(testing::Values(kTriplexFont, kSmallFont),
                                          testing::ValuesIn(kSizes)));

class SizeOrder : public testing::TestWithParam<int> {};

TEST_P(SizeOrder, EachSizeIsLargerThanTheLast) {
  for (int size = platform::kMinStrokeSize + 1; size <= platform::kMaxStrokeSize; ++size) {
    EXPECT_GT(platform::StrokeTextWidth(GetParam(), size, kSample),
              platform::StrokeTextWidth(GetParam(), size - 1, kSample))
        << size;
    EXPECT_GT(platform::StrokeTextHeight(GetParam(), size),
              platform::StrokeTextHeight(GetParam(), size - 1))
        << size;
  }
}

struct Clamp {
  int given;
  int used;
};

constexpr Clamp kClamps[] = {{0, 1}, {-1, 1}, {INT_MIN, 1}, {11, 10}, {100, 10}, {INT_MAX, 10}};

TEST_P(SizeOrder, OutOfRangeSizesClamp) {
  for (const Clamp& c : kClamps) {
    EXPECT_EQ(platform::StrokeTextWidth(GetParam(), c.given, kSample),
              platform::StrokeTextWidth(GetParam(), c.used, kSample))
        << c.given;
    EXPECT_EQ(platform::StrokeTextHeight(GetParam(), c.given),
              platform::StrokeTextHeight(GetParam(), c.used))
        << c.given;
    EXPECT_EQ(fonts_test::Segments(GetParam(), c.given, 5, 7, kSample),
              fonts_test::Segments(GetParam(), c.used, 5, 7, kSample))
        << c.given;
  }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, SizeOrder, testing::Values(kTriplexFont, kSmallFont));

}  // namespace
