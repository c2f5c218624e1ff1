// The fixed frame of the graphics screen and the status panel, through the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/fonts/stroked_font.h"
#include "platform/graph/draw.h"
#include "platform/graph/graph.h"
#include "tests/program/replay_fixture.h"

using namespace testing_support;

namespace {

using Pixels = std::array<uint8_t, platform::kScreenWidth * platform::kScreenHeight>;
using Values = std::array<std::string, 5>;

constexpr const char* kLegend =
    "1 --> 0 : SPEED  + : INCREASE NODES  - : DECREASE NODES  T : Top  B : Bottom  P : PAUSE  "
    "Q : QUIT";
constexpr int kRowY[5] = {45, 65, 85, 105, 125};

// The value column, both corners included.
constexpr int kValueX1 = 390, kValueY1 = 45, kValueX2 = 480, kValueY2 = 170;

// The screen as the start-up leaves it; drawn once for the probes.
const Pixels& StartScreen() {
  static const Pixels screen = [] {
    Replay(Script("x", 0));
    return platform::Screen.pixels;
  }();
  return screen;
}

int StartPixel(int x, int y) {
  return StartScreen()[y * platform::kScreenWidth + x];
}

testing::AssertionResult ScreenIs(const Pixels& want) {
  int diffs = 0, first = -1;
  for (size_t i = 0; i < want.size(); ++i) {
    if (platform::Screen.pixels[i] == want[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    ++diffs;
  }
  if (diffs == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << diffs << " pixels differ, first at (" << first % platform::kScreenWidth << ","
         << first / platform::kScreenWidth << "): " << int(platform::Screen.pixels[first])
         << " instead of " << int(want[first]);
}

// The ops before the acquisition loop's first pass.
std::vector<std::string> StartOps(const std::string& ops) {
  std::vector<std::string> lines = OpsStartingWith(ops, "");
  auto pass = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("pass ", 0) == 0; });
  EXPECT_NE(pass, lines.end()) << "no pass began";
  return {lines.begin(), pass};
}

std::string ValueOp(int row, const std::string& value) {
  return "OutTextXY 390 " + std::to_string(kRowY[row]) + " \"" + value + "\"";
}

// The five values as the status panel drew them last.
Values LastValues(const std::string& ops) {
  Values v;
  for (int row = 0; row < 5; ++row) {
    auto lines = OpsStartingWith(ops, "OutTextXY 390 " + std::to_string(kRowY[row]) + " \"");
    if (lines.empty()) return {};
    const std::string& last = lines.back();
    size_t open = last.find('"');
    v[row] = last.substr(open + 1, last.size() - open - 2);
  }
  return v;
}

// Drawing after a run, on a host of its own: the run's host is gone with the run.
struct HostAfterRun {
  platform::HeadlessHost host{{}, -1, true};
  HostAfterRun() { platform::InstallHost(&host); }
  ~HostAfterRun() { platform::InstallHost(nullptr); }
};

// After a run: the value column must look as a fresh draw of `values` alone gives it.
void ExpectValueColumnShows(const Values& values) {
  HostAfterRun after;
  Pixels drawn = platform::Screen.pixels;
  SetFillStyle(1, 0);
  Bar(kValueX1, kValueY1, kValueX2, kValueY2);
  SetTextStyle(2, 0, 5);
  SetColor(63);
  for (int row = 0; row < 5; ++row) OutTextXY(390, kRowY[row], values[row]);
  Pixels fresh = platform::Screen.pixels;
  platform::Screen.pixels = drawn;
  platform::Screen.MarkAll();
  EXPECT_TRUE(ScreenIs(fresh));
}

std::string Samples(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 37) % 256));
  return s;
}

// ---- Layout ----

struct Probe {
  int x, y, colour;
};

class LayoutProbe : public testing::TestWithParam<Probe> {};

TEST_P(LayoutProbe, ShowsItsColourOnceTheLayoutIsDrawn) {
  const Probe& p = GetParam();
  EXPECT_EQ(StartPixel(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Background, LayoutProbe,
                         testing::Values(Probe{0, 0, 7}, Probe{20, 100, 7}, Probe{316, 100, 7},
                                         Probe{639, 300, 7},
                                         // just outside the shadows
                                         Probe{311, 195, 7}, Probe{601, 195, 7}, Probe{601, 455, 7},
                                         Probe{30, 9, 7}, Probe{30, 204, 7}));
INSTANTIATE_TEST_SUITE_P(Shadows, LayoutProbe,
                         testing::Values(Probe{30, 10, 8}, Probe{34, 195, 8}, Probe{310, 195, 8},
                                         Probe{320, 10, 8}, Probe{600, 195, 8}, Probe{30, 455, 8},
                                         Probe{600, 455, 8}));
INSTANTIATE_TEST_SUITE_P(PanelCorners, LayoutProbe,
                         testing::Values(Probe{35, 5, 0}, Probe{315, 190, 0}, Probe{325, 5, 0},
                                         Probe{605, 190, 0}, Probe{35, 200, 0},
                                         Probe{605, 450, 0}));

TEST(Layout, RowsBetweenTheTopPanelsAndTheBottomPanelAreGrey) {
  for (int y = 196; y <= 199; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x)
      ASSERT_EQ(StartPixel(x, y), 7) << "(" << x << "," << y << ")";
}

TEST(Layout, LegendIsTheOnlyRedAndLiesUnderTheBottomPanel) {
  int red = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (StartPixel(x, y) != 4) continue;
      ++red;
      ASSERT_TRUE(y >= 460 && x >= 30) << "red at (" << x << "," << y << ")";
    }
  EXPECT_GT(red, 0);
  auto o = Replay(Script("x", 0));
  EXPECT_EQ(OpsStartingWith(o.result.ops, "OutTextXY 30 460 "),
            std::vector<std::string>{std::string("OutTextXY 30 460 \"") + kLegend + "\""});
}

TEST(Layout, LayoutAndStatusBlockDrawInTheirOrder) {
  TempFile f(Samples(10));
  auto o = Replay(Script(f.path(), 1));
  std::vector<std::string> want = {
      "InitGraph 9 2",
      // background
      "SetColor 7", "SetFillStyle 1 7", "FloodFill 0 0 11",
      // shadows: bottom, top, status
      "SetColor 8", "SetFillStyle 1 8", "Bar 30 205 600 455", "Bar 30 10 310 195",
      "Bar 320 10 600 195",
      // panels: status, top, bottom
      "SetFillStyle 1 0", "Bar 325 5 605 190", "Bar 35 5 315 190", "Bar 35 200 605 450",
      // legend
      "SetTextStyle 2 0 4", "SetColor 4", std::string("OutTextXY 30 460 \"") + kLegend + "\"",
      // status block
      "SetTextStyle 1 0 1", "SetColor 62", "OutTextXY 400 10 \"Status Screen\"",
      "SetTextStyle 2 0 5", "SetColor 63", "OutTextXY 330 45 \"Speed :\"",
      "OutTextXY 390 45 \"500\"", "OutTextXY 330 65 \"Mode  :\"", "OutTextXY 390 65 \"Stereo\"",
      "OutTextXY 330 85 \"Nodes :\"", "OutTextXY 390 85 \"49\"", "OutTextXY 330 105 \"Top   :\"",
      "OutTextXY 390 105 \"On\"", "OutTextXY 330 125 \"Bottom :\"", "OutTextXY 390 125 \"On\"",
      "SetColor 10"};
  EXPECT_EQ(StartOps(o.result.ops), want);
}

TEST(Layout, GraphicsThatDidNotStartEndAtTheFirstLayoutOperation) {
  auto options = Script("x", 0);
  options.graphics = false;
  auto o = Replay(options);
  EXPECT_EQ(o.result.ended, "graphics");
  EXPECT_EQ(o.result.status, 1);
  EXPECT_EQ(o.result.ops, "InitGraph 9 2\nSetColor 7\n");
  EXPECT_EQ(platform::Text.Line(11), "BGI Error: Graphics not initialized (use InitGraph)");
}

// The later drawing a run makes, drawn straight on `base` with the given style.
Pixels LaterDrawing(const Pixels& base, int size) {
  platform::Screen.pixels = base;
  platform::Screen.MarkAll();
  platform::FillRect(0, 0, 9, 9, 0);
  platform::DrawLine(0, 100, 20, 100, 10);
  platform::StrokeText(
      platform::kSmallFont, size, 40, 210, "Ag5",
      [](void*, int x1, int y1, int x2, int y2) { platform::DrawLine(x1, y1, x2, y2, 10); },
      nullptr);
  return platform::Screen.pixels;
}

// What later drawing finds: solid black fill, small font at size 5, TraceColor to draw with.
TEST(Layout, StartUpLeavesTheDrawingStateTheRunReliesOn) {
  Replay(Script("x", 0));
  ASSERT_EQ(Scope.TraceColor, 10);
  HostAfterRun after;
  Pixels base = platform::Screen.pixels;
  Bar(0, 0, 9, 9);  // on the grey background
  Line(0, 100, 20, 100);
  OutTextXY(40, 210, "Ag5");  // in the black bottom panel
  Pixels drawn = platform::Screen.pixels;

  Pixels want = LaterDrawing(base, 5);
  // The check tells the size apart from the legend's 4.
  Pixels legend_size = LaterDrawing(base, 4);
  platform::Screen.pixels = drawn;
  platform::Screen.MarkAll();
  EXPECT_TRUE(ScreenIs(want));
  EXPECT_FALSE(ScreenIs(legend_size));
}

// ---- Status panel ----

TEST(StatusPanel, ValuesRightAfterStart) {
  auto o = Replay(Script("x", 0));
  EXPECT_EQ(OpsStartingWith(o.result.ops, "OutTextXY 390 "),
            (std::vector<std::string>{ValueOp(0, "500"), ValueOp(1, "Stereo"), ValueOp(2, "49"),
                                      ValueOp(3, "On"), ValueOp(4, "On")}));
}

// 62 and 63 show by their low four bits.
TEST(StatusPanel, TitleIsYellowAndRowsAreWhite) {
  struct Area {
    int x1, y1, x2, y2, colour;
  };
  const int title_bottom = 10 + platform::StrokeTextHeight(platform::kTriplexFont, 1) - 1;
  ASSERT_LT(title_bottom, 45);
  for (const Area& a : {Area{326, 6, 604, title_bottom, 14}, Area{326, 45, 604, 189, 15}}) {
    int lit = 0;
    for (int y = a.y1; y <= a.y2; ++y)
      for (int x = a.x1; x <= a.x2; ++x) {
        int c = StartPixel(x, y);
        if (c == 0) continue;
        ++lit;
        ASSERT_EQ(c, a.colour) << "(" << x << "," << y << ")";
      }
    EXPECT_GT(lit, 0) << "nothing drawn in colour " << a.colour;
  }
}

struct ChangeCase {
  const char* name;
  std::vector<std::string> keys;  // one a pass, from pass 1
  Values values;
};

class StatusRefresh : public testing::TestWithParam<ChangeCase> {};

TEST_P(StatusRefresh, RedrawsAllFiveAndLeavesNothingOfTheOldValues) {
  const ChangeCase& c = GetParam();
  std::vector<std::pair<long, std::string>> keys;
  for (size_t i = 0; i < c.keys.size(); ++i) keys.push_back({static_cast<long>(i + 1), c.keys[i]});
  TempFile f(Samples(300));
  auto o = Replay(Script(f.path(), static_cast<long>(c.keys.size()), keys));
  ASSERT_EQ(o.result.ended, "passes");
  EXPECT_EQ(OpsStartingWith(o.result.ops, "Bar 390 45 480 170").size(), c.keys.size());
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(OpsStartingWith(o.result.ops, "OutTextXY 390 " + std::to_string(kRowY[row])).size(),
              c.keys.size() + 1)
        << "row " << row;
  EXPECT_EQ(LastValues(o.result.ops), c.values);
  ExpectValueColumnShows(c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StatusRefresh,
    testing::Values(
        ChangeCase{"mono_after_stereo", {"M"}, {"500", "Mono", "49", "On", "On"}},
        ChangeCase{"stereo_after_mono", {"M", "m"}, {"500", "Stereo", "49", "On", "On"}},
        ChangeCase{"top_off", {"T"}, {"500", "Stereo", "49", "Off", "On"}},
        ChangeCase{"top_on_after_off", {"T", "T"}, {"500", "Stereo", "49", "On", "On"}},
        ChangeCase{"bottom_off", {"B"}, {"500", "Stereo", "49", "On", "Off"}},
        ChangeCase{"bottom_on_after_off", {"b", "B"}, {"500", "Stereo", "49", "On", "On"}},
        ChangeCase{"speed_50_after_450", {"2", "0"}, {"50", "Stereo", "49", "On", "On"}},
        ChangeCase{"nodes_down", {"-", "-", "-"}, {"500", "Stereo", "46", "On", "On"}},
        ChangeCase{
            "all_at_once", {"2", "M", "T", "T", "B", "+", "0"}, {"50", "Mono", "50", "On", "Off"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StatusPanel, DuringAPauseTheSpeedReadsZero) {
  TempFile f(Samples(300));
  auto o = Replay(Script(f.path(), 200, {{1, "P"}}));
  ASSERT_EQ(o.result.ended, "waiting");
  EXPECT_EQ(Scope.SweepDelay, 500);
  Values paused = {"0", "Stereo", "49", "On", "On"};
  EXPECT_EQ(LastValues(o.result.ops), paused);
  ExpectValueColumnShows(paused);
}

TEST(StatusPanel, KeyThatEndsThePauseShowsTheSpeedAgain) {
  TempFile f(Samples(300));
  auto o = Replay(Script(f.path(), 60, {{1, "P"}, {55, "3"}}));
  ASSERT_EQ(o.result.ended, "passes");
  EXPECT_EQ(OpsStartingWith(o.result.ops, "OutTextXY 390 45 "),
            (std::vector<std::string>{ValueOp(0, "500"), ValueOp(0, "500"), ValueOp(0, "0"),
                                      ValueOp(0, "400")}));
  Values resumed = {"400", "Stereo", "49", "On", "On"};
  EXPECT_EQ(LastValues(o.result.ops), resumed);
  ExpectValueColumnShows(resumed);
}

}  // namespace
