// The drawing operations on the framebuffer: which pixels each one writes, clipping at the
// screen's edges, the colour values, and what happens when graphics never started.
#include "platform/graph/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/crt.h"
#include "platform/console/text_screen.h"
#include "platform/graph/framebuffer.h"
#include "platform/host.h"
#include "platform/program_end.h"
#include "tests/support/null_host.h"

namespace platform {
namespace {

using GraphHost = NullHost;  // graphics open or refused, the error report kept

using Pixels = std::array<uint8_t, kScreenWidth * kScreenHeight>;
using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void Set(Pixels& p, int x, int y, uint8_t c) {
  p[y * kScreenWidth + x] = c;
}

Pixels Filled(uint8_t c) {
  Pixels p;
  p.fill(c);
  return p;
}

// Compares the whole framebuffer, so a stray write anywhere (a wrap into the next row
// included) shows.
testing::AssertionResult ScreenIs(const Pixels& want) {
  int diffs = 0, first = -1;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    if (Screen.pixels[i] == want[i]) continue;
    if (first < 0) first = i;
    ++diffs;
  }
  if (diffs == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << diffs << " pixels differ, first at (" << first % kScreenWidth << ","
         << first / kScreenWidth << "): " << int(Screen.pixels[first]) << " instead of "
         << int(want[first]);
}

PointSet PixelsOfColour(uint8_t c) {
  PointSet s;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (Screen.At(x, y) == c) s.insert({x, y});
  return s;
}

Pixels WithPoints(const PointSet& points, uint8_t c) {
  Pixels p = Filled(0);
  for (auto [x, y] : points) Set(p, x, y, c);
  return p;
}

class GraphTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGraphics();
    ResetConsole();
    Text.Clear();
    InstallHost(&host_);
  }
  void TearDown() override { InstallHost(nullptr); }  // host_ is gone with the fixture

  void Start(bool graphics = true) {
    host_.graphics = graphics;
    int16_t driver = 9, mode = 2;
    InitGraph(driver, mode, "C:\\QV\\BGI");
  }

  GraphHost host_;
};

TEST_F(GraphTest, InitGraphClearsTheScreenToBlack) {
  Screen.pixels.fill(9);
  Screen.MarkAll();
  Start();
  EXPECT_TRUE(ScreenIs(Filled(0)));
}

// ---- Bar ----

struct RectCase {
  const char* name;
  int x1, y1, x2, y2;
};

class BarRule : public GraphTest, public testing::WithParamInterface<RectCase> {};

TEST_P(BarRule, FillsExactlyTheOnScreenPartOfTheRectangle) {
  const RectCase& r = GetParam();
  Start();
  SetColor(12);  // the drawing colour must not outline the bar
  SetFillStyle(1, 2);
  Bar(r.x1, r.y1, r.x2, r.y2);
  Pixels want = Filled(0);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (x >= std::min(r.x1, r.x2) && x <= std::max(r.x1, r.x2) && y >= std::min(r.y1, r.y2) &&
          y <= std::max(r.y1, r.y2))
        Set(want, x, y, 2);
  EXPECT_TRUE(ScreenIs(want));
}

INSTANTIATE_TEST_SUITE_P(
    Rects, BarRule,
    testing::Values(
        RectCase{"inside", 10, 20, 30, 40}, RectCase{"one_pixel", 7, 9, 7, 9},
        RectCase{"one_row", 100, 50, 200, 50}, RectCase{"one_column", 60, 5, 60, 300},
        RectCase{"reversed", 30, 40, 10, 20}, RectCase{"reversed_x", 30, 20, 10, 40},
        RectCase{"reversed_y", 10, 40, 30, 20}, RectCase{"whole_screen", 0, 0, 639, 479},
        RectCase{"over_left", -10, 100, 20, 200}, RectCase{"over_right", 620, 100, 700, 200},
        RectCase{"over_top", 100, -10, 200, 20}, RectCase{"over_bottom", 100, 460, 200, 500},
        RectCase{"over_all_edges", -100, -100, 1000, 1000},
        RectCase{"over_all_edges_reversed", 1000, 1000, -100, -100},
        RectCase{"left_of_screen", -20, 100, -1, 200},
        RectCase{"right_of_screen", 640, 100, 700, 200},
        RectCase{"above_screen", 100, -20, 200, -1}, RectCase{"below_screen", 100, 480, 200, 600},
        RectCase{"far_outside", -30000, -30000, -20000, 30000}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- PutPixel ----

class PutPixelRule : public GraphTest, public testing::WithParamInterface<Point> {};

TEST_P(PutPixelRule, WritesOnlyAnOnScreenPoint) {
  auto [x, y] = GetParam();
  Start();
  PutPixel(x, y, 5);
  Pixels want = Filled(0);
  if (OnScreen(x, y)) Set(want, x, y, 5);
  EXPECT_TRUE(ScreenIs(want));
}

INSTANTIATE_TEST_SUITE_P(Points, PutPixelRule,
                         testing::Values(Point{0, 0}, Point{639, 0}, Point{0, 479}, Point{639, 479},
                                         Point{320, 240}, Point{-1, 0}, Point{640, 0}, Point{0, -1},
                                         Point{0, 480}, Point{-1, 240}, Point{640, 240},
                                         Point{320, -1}, Point{320, 480}, Point{-1, -1},
                                         Point{640, 480}, Point{100000, 5}, Point{5, -100000}));

// ---- Line ----

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

// Lines along an axis or a diagonal: the pixels are the steps from one end to the other.
class StraightLine : public GraphTest, public testing::WithParamInterface<LineCase> {};

TEST_P(StraightLine, CoversEveryStepBothEndsIncludedClippedAtTheEdges) {
  const LineCase& l = GetParam();
  int dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  ASSERT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy));
  Start();
  SetColor(6);
  Line(l.x1, l.y1, l.x2, l.y2);
  Pixels want = Filled(0);
  int n = std::max(std::abs(dx), std::abs(dy));
  int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  for (int t = 0; t <= n; ++t) {
    int x = l.x1 + t * sx, y = l.y1 + t * sy;
    if (OnScreen(x, y)) Set(want, x, y, 6);
  }
  EXPECT_TRUE(ScreenIs(want));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StraightLine,
    testing::Values(
        LineCase{"single_point", 50, 60, 50, 60}, LineCase{"horizontal", 10, 20, 30, 20},
        LineCase{"horizontal_reversed", 30, 20, 10, 20}, LineCase{"vertical", 40, 10, 40, 90},
        LineCase{"vertical_reversed", 40, 90, 40, 10}, LineCase{"diagonal", 10, 10, 20, 20},
        LineCase{"diagonal_reversed", 20, 20, 10, 10}, LineCase{"antidiagonal", 100, 50, 50, 100},
        LineCase{"antidiagonal_reversed", 50, 100, 100, 50},
        LineCase{"top_row_beyond_both_ends", -100, 0, 800, 0},
        LineCase{"bottom_row_beyond_both_ends", 700, 479, -5, 479},
        LineCase{"left_column_beyond_both_ends", 0, -50, 0, 600},
        LineCase{"right_column_beyond_both_ends", 639, 600, 639, -50},
        LineCase{"into_left_edge", -10, 100, 10, 100},
        LineCase{"into_right_edge", 630, 100, 650, 100},
        LineCase{"into_top_edge", 200, -10, 200, 10},
        LineCase{"into_bottom_edge", 200, 470, 200, 490},
        LineCase{"through_top_left_corner", -5, -5, 5, 5},
        LineCase{"through_bottom_right_corner", 634, 474, 644, 484},
        LineCase{"diagonal_off_left_then_on", -20, 300, 20, 260},
        LineCase{"just_left_of_screen", -1, 0, -1, 479},
        LineCase{"just_right_of_screen", 640, 0, 640, 479},
        LineCase{"just_above_screen", 0, -1, 639, -1},
        LineCase{"just_below_screen", 0, 480, 639, 480},
        LineCase{"diagonal_past_a_corner", -10, 5, 5, -10}),
    [](const auto& p) { return std::string(p.param.name); });

PointSet DrawnLine(int x1, int y1, int x2, int y2) {
  Screen.pixels.fill(0);
  Screen.MarkAll();
  SetColor(1);
  Line(x1, y1, x2, y2);
  return PixelsOfColour(1);
}

// A line's pixels do not depend on where it lies: clipped at an edge, it keeps exactly the
// on-screen pixels of the same line drawn wholly on the screen and moved back.
class ClippedLine : public GraphTest, public testing::WithParamInterface<LineCase> {};

TEST_P(ClippedLine, KeepsTheOnScreenPixelsOfTheWholeLine) {
  const LineCase& l = GetParam();
  Start();
  int ox = 320 - (l.x1 + l.x2) / 2, oy = 240 - (l.y1 + l.y2) / 2;
  ASSERT_TRUE(OnScreen(l.x1 + ox, l.y1 + oy) && OnScreen(l.x2 + ox, l.y2 + oy));
  PointSet whole = DrawnLine(l.x1 + ox, l.y1 + oy, l.x2 + ox, l.y2 + oy);
  PointSet kept;
  for (auto [x, y] : whole)
    if (OnScreen(x - ox, y - oy)) kept.insert({x - ox, y - oy});
  DrawnLine(l.x1, l.y1, l.x2, l.y2);
  EXPECT_TRUE(ScreenIs(WithPoints(kept, 1)));
}

INSTANTIATE_TEST_SUITE_P(Lines, ClippedLine,
                         testing::Values(LineCase{"shallow_over_left", -37, 100, 60, 131},
                                         LineCase{"steep_over_left", -9, 50, 12, 190},
                                         LineCase{"shallow_over_right", 600, 20, 700, 51},
                                         LineCase{"steep_over_right", 630, 300, 651, 420},
                                         LineCase{"shallow_over_top", 100, 7, 300, -13},
                                         LineCase{"steep_over_top", 400, -80, 433, 90},
                                         LineCase{"shallow_over_bottom", 200, 470, 410, 497},
                                         LineCase{"steep_over_bottom", 500, 400, 523, 555},
                                         LineCase{"over_two_edges", -30, 20, 70, -17},
                                         LineCase{"across_the_screen", -100, -50, 500, 420},
                                         LineCase{"wholly_left", -200, 10, -3, 300},
                                         LineCase{"wholly_right", 645, 10, 900, 250},
                                         LineCase{"wholly_above", 50, -300, 400, -2},
                                         LineCase{"wholly_below", 10, 481, 600, 700},
                                         LineCase{"past_a_corner_unseen", -40, 20, 20, -40}),
                         [](const auto& p) { return std::string(p.param.name); });

// Random lines over the screen and beyond it, with a fixed seed.
std::vector<LineCase> RandomLines(int n) {
  std::mt19937 gen(20240611);
  std::uniform_int_distribution<int> x(-60, 700), y(-60, 540);
  std::vector<LineCase> lines;
  for (int i = 0; i < n; ++i) lines.push_back({"random", x(gen), y(gen), x(gen), y(gen)});
  // Short ones too, where rounding decides most.
  std::uniform_int_distribution<int> near(-6, 6);
  for (int i = 0; i < n; ++i) {
    int x1 = x(gen), y1 = y(gen);
    lines.push_back({"short", x1, y1, x1 + near(gen), y1 + near(gen)});
  }
  return lines;
}

TEST_F(GraphTest, ALineAndItsReverseCoverTheSamePixels) {
  Start();
  for (const LineCase& l : RandomLines(300)) {
    PointSet forward = DrawnLine(l.x1, l.y1, l.x2, l.y2);
    PointSet backward = DrawnLine(l.x2, l.y2, l.x1, l.y1);
    ASSERT_EQ(forward, backward) << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2
                                 << ")";
  }
}

// A 1-pixel solid line: both ends, one pixel per step along the longer axis, each the
// nearest to the ideal line.
TEST_F(GraphTest, ALineIsOnePixelPerStepNearestTheIdealLine) {
  Start();
  for (const LineCase& l : RandomLines(300)) {
    if (!OnScreen(l.x1, l.y1) || !OnScreen(l.x2, l.y2)) continue;
    PointSet drawn = DrawnLine(l.x1, l.y1, l.x2, l.y2);
    SCOPED_TRACE(testing::Message()
                 << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")");
    int dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    bool steep = std::abs(dy) > std::abs(dx);
    int major = std::max(std::abs(dx), std::abs(dy));
    ASSERT_EQ(drawn.size(), static_cast<size_t>(major + 1));
    ASSERT_TRUE(drawn.count({l.x1, l.y1}));
    ASSERT_TRUE(drawn.count({l.x2, l.y2}));
    std::set<int> steps;
    for (auto [x, y] : drawn) {
      int along = steep ? y : x, across = steep ? x : y;
      steps.insert(along);
      double t = major == 0 ? 0.0 : double(along - (steep ? l.y1 : l.x1)) / (steep ? dy : dx);
      double ideal = (steep ? l.x1 : l.y1) + t * (steep ? dx : dy);
      ASSERT_LE(std::abs(across - ideal), 0.5 + 1e-9) << "pixel (" << x << "," << y << ")";
    }
    ASSERT_EQ(steps.size(), drawn.size());
  }
}

// ---- FloodFill ----

class FloodFromAnywhere : public GraphTest, public testing::WithParamInterface<Point> {};

TEST_P(FloodFromAnywhere, TurnsEveryPixelOfABlackScreen) {
  auto [x, y] = GetParam();
  Start();
  SetColor(3);  // not the fill colour
  SetFillStyle(1, 7);
  FloodFill(x, y, 11);
  EXPECT_TRUE(ScreenIs(Filled(7)));
}

INSTANTIATE_TEST_SUITE_P(Starts, FloodFromAnywhere,
                         testing::Values(Point{0, 0}, Point{639, 479}, Point{320, 240},
                                         Point{639, 0}));

// A closed ring of the border colour with some clutter of other colours on both sides.
struct Ring {
  const char* name;
  std::function<void()> draw;
  std::function<bool(int, int)> on_ring, inside;
  Point inner, outer;  // start points
};

std::vector<Ring> Rings() {
  return {
      {"rectangle",
       [] {
         Line(100, 100, 300, 100);
         Line(300, 100, 300, 250);
         Line(300, 250, 100, 250);
         Line(100, 250, 100, 100);
       },
       [](int x, int y) {
         return ((x == 100 || x == 300) && y >= 100 && y <= 250) ||
                ((y == 100 || y == 250) && x >= 100 && x <= 300);
       },
       [](int x, int y) { return x > 100 && x < 300 && y > 100 && y < 250; },
       {200, 175},
       {0, 0}},
      // Diagonal edges touch only at corners: a 4-connected fill must not slip through.
      {"diamond",
       [] {
         Line(320, 40, 520, 240);
         Line(520, 240, 320, 440);
         Line(320, 440, 120, 240);
         Line(120, 240, 320, 40);
       },
       [](int x, int y) { return std::abs(x - 320) + std::abs(y - 240) == 200; },
       [](int x, int y) { return std::abs(x - 320) + std::abs(y - 240) < 200; },
       {320, 240},
       {639, 479}},
      // Along the screen's edges: the screen's end closes the region too.
      {"corner",
       [] {
         Line(0, 50, 50, 50);
         Line(50, 50, 50, 0);
       },
       [](int x, int y) { return (y == 50 && x <= 50) || (x == 50 && y <= 50); },
       [](int x, int y) { return x < 50 && y < 50; },
       {0, 0},
       {639, 0}},
  };
}

void DrawClutter() {
  const Point spots[] = {{5, 300}, {200, 150}, {320, 240}, {600, 20}, {25, 25}, {400, 400}};
  for (auto [x, y] : spots) {
    PutPixel(x, y, 3);
    PutPixel(x + 1, y, 9);  // the fill colour, already there
  }
}

struct FloodCase {
  size_t ring;
  bool from_inside;
};

class FloodInRing : public GraphTest, public testing::WithParamInterface<FloodCase> {};

TEST_P(FloodInRing, FillsOneSideAndLeavesTheRingAndTheOtherSide) {
  const Ring ring = Rings()[GetParam().ring];
  bool from_inside = GetParam().from_inside;
  Start();
  DrawClutter();
  SetColor(11);
  ring.draw();
  Pixels before = Screen.pixels;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(before[y * kScreenWidth + x] == 11, ring.on_ring(x, y)) << x << "," << y;

  SetColor(4);
  SetFillStyle(1, 9);
  Point start = from_inside ? ring.inner : ring.outer;
  FloodFill(start.first, start.second, 11);
  Pixels want = before;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (!ring.on_ring(x, y) && ring.inside(x, y) == from_inside) Set(want, x, y, 9);
  EXPECT_TRUE(ScreenIs(want));
}

INSTANTIATE_TEST_SUITE_P(Rings, FloodInRing,
                         testing::Values(FloodCase{0, true}, FloodCase{0, false},
                                         FloodCase{1, true}, FloodCase{1, false},
                                         FloodCase{2, true}, FloodCase{2, false}),
                         [](const auto& p) {
                           return std::string(Rings()[p.param.ring].name) +
                                  (p.param.from_inside ? "_inside" : "_outside");
                         });

TEST_F(GraphTest, FloodStartedOnABorderPixelDoesNothing) {
  Start();
  DrawClutter();
  SetColor(11);
  Rings()[0].draw();
  Pixels before = Screen.pixels;
  SetFillStyle(1, 9);
  FloodFill(100, 100, 11);
  FloodFill(300, 175, 11);
  EXPECT_TRUE(ScreenIs(before));
}

TEST_F(GraphTest, FloodThroughPixelsOfTheFillColourFillsTheWholeRegion) {
  Start();
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> x(0, 639), y(0, 479);
  for (int i = 0; i < 2000; ++i) PutPixel(x(gen), y(gen), i % 2 ? 7 : 12);
  // Unbroken walls of the fill colour split the screen into four; they are no borders.
  SetColor(7);
  Line(320, 0, 320, 479);
  Line(0, 240, 639, 240);
  SetFillStyle(1, 7);
  FloodFill(0, 0, 11);
  EXPECT_TRUE(ScreenIs(Filled(7)));
}

// ---- Colour values ----

struct ColourCase {
  const char* name;
  std::function<void(int colour)> draw;
};

class ColourValue : public GraphTest,
                    public testing::WithParamInterface<std::tuple<ColourCase, int>> {};

TEST_P(ColourValue, ShowsAsItsLowFourBits) {
  const auto& [op, value] = GetParam();
  Start();
  op.draw(value);
  PointSet drawn;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    if (Screen.pixels[i] == 0) continue;
    drawn.insert({i % kScreenWidth, i / kScreenWidth});
    ASSERT_EQ(Screen.pixels[i], value % 16)
        << "at (" << i % kScreenWidth << "," << i / kScreenWidth << ")";
  }
  EXPECT_FALSE(drawn.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColourValue,
    testing::Combine(testing::Values(ColourCase{"PutPixel", [](int c) { PutPixel(10, 10, c); }},
                                     ColourCase{"Line",
                                                [](int c) {
                                                  SetColor(c);
                                                  Line(10, 10, 200, 50);
                                                }},
                                     ColourCase{"Bar",
                                                [](int c) {
                                                  SetFillStyle(1, c);
                                                  Bar(10, 10, 20, 30);
                                                }},
                                     ColourCase{"FloodFill",
                                                [](int c) {
                                                  SetFillStyle(1, c);
                                                  FloodFill(0, 0, 11);
                                                }},
                                     ColourCase{"OutTextXY",
                                                [](int c) {
                                                  SetColor(c);
                                                  SetTextStyle(2, 0, 5);
                                                  OutTextXY(10, 10, "Status");
                                                }}),
                     testing::Values(62, 63, 255)),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) + "_" + std::to_string(std::get<1>(p.param));
    });

// ---- Text ----

class TextPlacement : public GraphTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TextPlacement, DrawsInTheDrawingColourBelowAndRightOfItsCorner) {
  auto [font, size] = GetParam();
  const int x0 = 200, y0 = 150;
  Start();
  SetTextStyle(font, 0, size);
  SetColor(13);
  SetFillStyle(1, 2);  // the fill colour must not show in text
  OutTextXY(x0, y0, "Hjg|_{W}(Q)");
  PointSet drawn;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      if (Screen.At(x, y) == 0) continue;
      drawn.insert({x, y});
      ASSERT_EQ(Screen.At(x, y), 13) << "at (" << x << "," << y << ")";
      ASSERT_GE(x, x0) << "left of the corner, y " << y;
      ASSERT_GE(y, y0) << "above the corner, x " << x;
    }
  EXPECT_FALSE(drawn.empty());
}

INSTANTIATE_TEST_SUITE_P(FontsAndSizes, TextPlacement,
                         testing::Combine(testing::Values(1, 2), testing::Range(1, 11)),
                         [](const auto& p) {
                           return "font" + std::to_string(std::get<0>(p.param)) + "_size" +
                                  std::to_string(std::get<1>(p.param));
                         });

// ---- Graphics that never started ----

struct OffCase {
  const char* name;
  std::function<void()> call;
};

class GraphicsOff : public GraphTest, public testing::WithParamInterface<OffCase> {};

TEST_P(GraphicsOff, FirstOperationReportsAndEndsWithCode1) {
  Start(false);
  ASSERT_FALSE(GraphicsOn());
  Screen.pixels.fill(9);
  Screen.MarkAll();
  try {
    GetParam().call();
    FAIL() << "the program went on";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.ending, Ending::kGraphics);
  }
  const std::string report = "BGI Error: Graphics not initialized (use InitGraph)";
  EXPECT_EQ(Text.Line(0), report);
  EXPECT_EQ(Text.row, 1);
  EXPECT_EQ(Text.col, 0);
  EXPECT_EQ(host_.written, report + "\r\n");
  EXPECT_TRUE(ScreenIs(Filled(9)));  // nothing drawn
}

INSTANTIATE_TEST_SUITE_P(Operations, GraphicsOff,
                         testing::Values(OffCase{"SetColor", [] { SetColor(7); }},
                                         OffCase{"SetFillStyle", [] { SetFillStyle(1, 7); }},
                                         OffCase{"Bar", [] { Bar(0, 0, 10, 10); }},
                                         OffCase{"FloodFill", [] { FloodFill(0, 0, 11); }},
                                         OffCase{"SetTextStyle", [] { SetTextStyle(2, 0, 4); }},
                                         OffCase{"OutTextXY", [] { OutTextXY(0, 0, "x"); }},
                                         OffCase{"PutPixel", [] { PutPixel(0, 0, 4); }},
                                         OffCase{"Line", [] { Line(0, 0, 9, 9); }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GraphTest, CloseGraphWithGraphicsOffDoesNotFail) {
  Start(false);
  EXPECT_NO_THROW(CloseGraph());
  EXPECT_EQ(host_.written.find("BGI Error"), std::string::npos);
  // Still off: the next drawing reports.
  EXPECT_THROW(SetColor(7), ProgramExit);
}

}  // namespace
}  // namespace platform
