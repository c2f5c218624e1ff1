// Where StrokeText puts its strokes, glyph by glyph and byte by byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/fonts/stroked_font.h"
#include "tests/fonts/stroke_collector.h"

namespace {

using fonts_test::InkBox;
using fonts_test::Seg;
using fonts_test::Segments;
using platform::kSmallFont;
using platform::kTriplexFont;

std::string AllPrintable() {
  std::string s;
  for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
  return s;
}

class EachSize : public testing::TestWithParam<std::tuple<int, int>> {
 protected:
  int font() const { return std::get<0>(GetParam()); }
  int size() const { return std::get<1>(GetParam()); }
};

TEST_P(EachSize, EveryGlyphStaysInsideItsCell) {
  constexpr int kX = 17;
  constexpr int kY = 23;
  const int height = platform::StrokeTextHeight(font(), size());
  for (int c = 33; c <= 126; ++c) {
    const std::string text(1, static_cast<char>(c));
    const fonts_test::Box box = InkBox(font(), size(), kX, kY, text);
    ASSERT_FALSE(box.empty()) << text;
    EXPECT_GE(box.min_x, kX) << text;
    EXPECT_GE(box.min_y, kY) << text;
    EXPECT_LE(box.max_y, kY + height - 1) << text;
    // Ink may reach the advance edge (a pixel is shared with the next glyph), not past it.
    EXPECT_LE(box.max_x, kX + platform::StrokeTextWidth(font(), size(), text)) << text;
  }
}

TEST_P(EachSize, CellTopAndBottomAreReached) {
  // y is the top of the tallest glyphs and the height ends at the lowest descender.
  const fonts_test::Box box = InkBox(font(), size(), 0, 0, AllPrintable());
  EXPECT_EQ(box.min_y, 0);
  EXPECT_EQ(box.max_y, platform::StrokeTextHeight(font(), size()) - 1);
}

TEST_P(EachSize, MovingTheOriginMovesEveryStrokeAlike) {
  const std::string text = AllPrintable();
  const std::vector<Seg> base = Segments(font(), size(), 0, 0, text);
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-7, 301}}) {
    const std::vector<Seg> moved = Segments(font(), size(), dx, dy, text);
    ASSERT_EQ(moved.size(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
      const Seg& b = base[i];
      ASSERT_EQ(moved[i], (Seg{b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy})) << i;
    }
  }
}

TEST_P(EachSize, WidthsOfPiecesAddUp) {
  // Each width is rounded once, so the pieces' sum may miss the whole's by one pixel.
  const std::string_view head = "Speed :";
  const std::string_view tail = "Stereo";
  const std::string whole = std::string(head) + std::string(tail);
  const int w = platform::StrokeTextWidth(font(), size(), whole);
  const int split = platform::StrokeTextWidth(font(), size(), head) +
                    platform::StrokeTextWidth(font(), size(), tail);
  EXPECT_LE(std::abs(w - split), 1);
}

INSTANTIATE_TEST_SUITE_P(BothFonts, EachSize,
                         testing::Combine(testing::Values(kTriplexFont, kSmallFont),
                                          testing::Range(platform::kMinStrokeSize,
                                                         platform::kMaxStrokeSize + 1)));

class EachFont : public testing::TestWithParam<int> {};

TEST_P(EachFont, BlankDrawsNothingButAdvances) {
  EXPECT_TRUE(Segments(GetParam(), 4, 0, 0, " ").empty());
  EXPECT_GT(platform::StrokeTextWidth(GetParam(), 4, " "), 0);
}

TEST_P(EachFont, EmptyTextDrawsNothing) {
  EXPECT_TRUE(Segments(GetParam(), 4, 0, 0, "").empty());
  EXPECT_EQ(platform::StrokeTextWidth(GetParam(), 4, ""), 0);
}

TEST_P(EachFont, GlyphsSitWhereTheirCharacterBelongs) {
  // Catches a table read out of ASCII order: shifted by even one record, letters would swap
  // between x-height, ascender and descender shapes and punctuation would change height.
  const fonts_test::Box cap = InkBox(GetParam(), 10, 0, 0, "E");
  const int x_height_top = InkBox(GetParam(), 10, 0, 0, "x").min_y;
  ASSERT_GT(x_height_top, cap.min_y);
  const int mid = (cap.min_y + cap.max_y) / 2;
  for (char c : std::string_view("gjpqy")) {
    EXPECT_GT(InkBox(GetParam(), 10, 0, 0, std::string(1, c)).max_y, cap.max_y) << c;
  }
  for (char c : std::string_view("acemnorsuvwxz")) {
    const fonts_test::Box box = InkBox(GetParam(), 10, 0, 0, std::string(1, c));
    EXPECT_GE(box.min_y, x_height_top - 1) << c;
    EXPECT_LE(box.max_y, cap.max_y) << c;
  }
  for (char c : std::string_view("bdhklABDHKLT0123456789")) {
    EXPECT_LE(InkBox(GetParam(), 10, 0, 0, std::string(1, c)).min_y, cap.min_y + 1) << c;
  }
  for (char c : std::string_view(".,_")) {
    EXPECT_GT(InkBox(GetParam(), 10, 0, 0, std::string(1, c)).min_y, mid) << c;
  }
  for (char c : std::string_view("'\"`")) {
    EXPECT_LT(InkBox(GetParam(), 10, 0, 0, std::string(1, c)).max_y, mid) << c;
  }
}

TEST_P(EachFont, DigitsShareOneAdvance) {
  // Hershey digits are tabular, so columns of numbers line up.
  const int zero = platform::StrokeTextWidth(GetParam(), 4, "0");
  for (char d = '1'; d <= '9'; ++d) {
    EXPECT_EQ(platform::StrokeTextWidth(GetParam(), 4, std::string(1, d)), zero) << d;
  }
}

constexpr unsigned char kNoGlyph[] = {0, 1, 9, 10, 13, 27, 31, 127, 128, 160, 200, 255};

TEST_P(EachFont, BytesWithoutAGlyphActLikeABlank) {
  for (const unsigned char byte : kNoGlyph) {
    const std::string odd = std::string("A") + static_cast<char>(byte) + "B";
    EXPECT_EQ(platform::StrokeTextWidth(GetParam(), 4, odd),
              platform::StrokeTextWidth(GetParam(), 4, "A B"))
        << int{byte};
    EXPECT_EQ(Segments(GetParam(), 4, 3, 4, odd), Segments(GetParam(), 4, 3, 4, "A B"))
        << int{byte};
    EXPECT_TRUE(Segments(GetParam(), 4, 3, 4, std::string(1, static_cast<char>(byte))).empty())
        << int{byte};
  }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, EachFont, testing::Values(kTriplexFont, kSmallFont));

TEST(StrokedFonts, TriplexIsTheLargerFace) {
  EXPECT_GT(platform::StrokeTextHeight(kTriplexFont, 4), platform::StrokeTextHeight(kSmallFont, 4));
  EXPECT_GT(platform::StrokeTextWidth(kTriplexFont, 4, "Status"),
            platform::StrokeTextWidth(kSmallFont, 4, "Status"));
}

TEST(StrokedFonts, OtherFontNumbersDrawNothing) {
  for (int font : {0, 3, -1, 100}) {
    EXPECT_TRUE(Segments(font, 4, 0, 0, "Status").empty()) << font;
    EXPECT_EQ(platform::StrokeTextWidth(font, 4, "Status"), 0) << font;
    EXPECT_EQ(platform::StrokeTextHeight(font, 4), 0) << font;
  }
}

}  // namespace
