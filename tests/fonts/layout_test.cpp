// The program's own screen texts must fit where it draws them.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/fonts/stroked_font.h"
#include "tests/fonts/stroke_collector.h"

namespace {

using fonts_test::BottomEnd;
using fonts_test::InkBox;
using fonts_test::RightEnd;
using platform::kSmallFont;
using platform::kTriplexFont;

constexpr std::string_view kLegend =
    "1 --> 0 : SPEED  + : INCREASE NODES  - : DECREASE NODES  T : Top  B : Bottom  "
    "P : PAUSE  Q : QUIT";

TEST(ScreenLayout, KeyLegendEndsInsideTheScreen) {
  EXPECT_LE(RightEnd(kSmallFont, 4, 30, kLegend), 639);
  EXPECT_LE(BottomEnd(kSmallFont, 4, 460, kLegend), 479);
}

TEST(ScreenLayout, KeyLegendCapitalsAreTallEnoughToRead) {
  // As tall as the capitals of a 5x7 character-cell font, the smallest that reads well.
  for (std::string_view cap : {"E", "S", "N", "Q"}) {
    const fonts_test::Box box = InkBox(kSmallFont, 4, 0, 0, cap);
    EXPECT_GE(box.max_y - box.min_y + 1, 7) << cap;
    EXPECT_GE(box.max_x - box.min_x + 1, 4) << cap;
  }
}

TEST(ScreenLayout, StatusTitleStaysInItsCorner) {
  constexpr std::string_view kTitle = "Status Screen";
  EXPECT_LE(RightEnd(kTriplexFont, 1, 400, kTitle), 605);
  EXPECT_LT(BottomEnd(kTriplexFont, 1, 10, kTitle), 45);
}

struct StatusRow {
  std::string_view label;
  std::string_view value;
};

constexpr StatusRow kRows[] = {
    {"Speed :", "500"}, {"Mode  :", "Stereo"}, {"Nodes :", "Mono"},
    {"Top   :", "On"},  {"Bottom :", "Off"},
};
constexpr int kFirstRowY = 45;
constexpr int kRowPitch = 20;
constexpr int kLabelX = 330;
constexpr int kValueX = 390;

TEST(ScreenLayout, StatusRowCellsLeaveAGap) {
  // A cell ending one row short of the next row's top keeps a blank line between rows.
  EXPECT_LT(platform::StrokeTextHeight(kSmallFont, 5), kRowPitch);
}

TEST(ScreenLayout, StatusRowsDoNotTouch) {
  for (std::size_t i = 0; i + 1 < std::size(kRows); ++i) {
    const int y = kFirstRowY + kRowPitch * static_cast<int>(i);
    for (std::string_view upper : {kRows[i].label, kRows[i].value}) {
      for (std::string_view lower : {kRows[i + 1].label, kRows[i + 1].value}) {
        const int upper_bottom = BottomEnd(kSmallFont, 5, y, upper);
        const int lower_top = InkBox(kSmallFont, 5, 0, y + kRowPitch, lower).min_y;
        EXPECT_LT(upper_bottom + 1, lower_top) << upper << " over " << lower;
      }
    }
  }
}

TEST(ScreenLayout, StatusValuesEndByColumn480) {
  for (std::string_view value : {"Stereo", "Mono", "500", "On", "Off"}) {
    EXPECT_LE(RightEnd(kSmallFont, 5, kValueX, value), 480) << value;
  }
}

TEST(ScreenLayout, StatusLabelsEndBeforeTheValues) {
  for (const StatusRow& row : kRows) {
    EXPECT_LT(RightEnd(kSmallFont, 5, kLabelX, row.label), kValueX) << row.label;
  }
}

}  // namespace
