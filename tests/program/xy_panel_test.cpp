// The X-Y dots of the top panel, and a long scripted run whose picture is checked against the
// operations that drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "tests/program/ops_helpers.h"

using namespace testing_support;

namespace {

int SampleAt(const std::string& samples, long pass) {
  return static_cast<unsigned char>(samples[static_cast<size_t>(pass - 1)]);
}

bool Inside(const Rect& r, int x, int y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// The one dot of a pass.
Op DotOfPass(const std::vector<Op>& ops, long pass) {
  auto dots = Where(OpsOfPass(ops, pass), IsDot);
  EXPECT_EQ(dots.size(), 1u) << "pass " << pass;
  return dots.empty() ? Op{} : dots[0];
}

// A sum of sines over the whole sample range, the extremes included.
std::string SineMix(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    double t = 2 * std::numbers::pi * static_cast<double>(i);
    double v =
        128 + 95 * std::sin(t / 37) + 45 * std::sin(t / 5.3 + 0.5) + 20 * std::sin(t / 613 + 1.3);
    s.push_back(static_cast<char>(std::clamp(std::lround(v), 0L, 255L)));
  }
  return s;
}

// --- Mono mode: the diagonal.

struct MonoCase {
  int sample;
  int x, y;
};

class Mono : public ::testing::TestWithParam<MonoCase> {};

TEST_P(Mono, SampleGivesBothCoordinates) {
  const auto& c = GetParam();
  // Mono from the second sample on.
  auto o = RunOn(SampleBytes({100, c.sample}), 2, {{1, "M"}});
  EXPECT_EQ(DotOfPass(ParseOps(o.result.ops), 2).args, (std::vector<int>{c.x, c.y, 10}));
}

INSTANTIATE_TEST_SUITE_P(Diagonal, Mono,
                         ::testing::Values(MonoCase{0, 46, 40}, MonoCase{1, 47, 40},
                                           MonoCase{128, 174, 104}, MonoCase{129, 175, 104},
                                           MonoCase{200, 246, 140}, MonoCase{254, 300, 167},
                                           MonoCase{255, 301, 167}),
                         [](const auto& p) { return "sample" + std::to_string(p.param.sample); });

// --- Stereo mode: the drift sets x.

struct StereoCase {
  long pass;
  int drift;
};

class Stereo : public ::testing::TestWithParam<StereoCase> {};

TEST_P(Stereo, DriftGivesXAndTheSampleTheRow) {
  const auto& c = GetParam();
  std::string samples = Wave(200);
  auto o = RunOn(samples, c.pass);
  EXPECT_EQ(Scope.Drift, c.drift);
  EXPECT_EQ(DotOfPass(ParseOps(o.result.ops), c.pass).args,
            (std::vector<int>{c.drift + 46, SampleAt(samples, c.pass) / 2 + 40, 10}));
}

// Drift rises 3 a pass from 0 and stays at 255 through the two turns after pass 85.
INSTANTIATE_TEST_SUITE_P(Drift, Stereo,
                         ::testing::Values(StereoCase{2, 6}, StereoCase{10, 30},
                                           StereoCase{84, 252}, StereoCase{85, 255},
                                           StereoCase{86, 255}, StereoCase{87, 255}),
                         [](const auto& p) { return "pass" + std::to_string(p.param.pass); });

TEST(Stereo, DriftZeroGivesTheLeftEdge) {
  // The drift comes down to 0 only after some turns; find the first such dot, then check the
  // state of a run that stops there.
  auto o = RunOn(Wave(10), 4000);
  auto dots = Where(ParseOps(o.result.ops), IsDot);
  long at = 0;
  for (const auto& dot : dots) {
    if (dot.pass < 2) continue;
    ASSERT_GE(dot.arg(0), 46) << dot.line;
    ASSERT_LE(dot.arg(0), 301) << dot.line;
    if (dot.arg(0) == 46 && at == 0) at = dot.pass;
  }
  ASSERT_NE(at, 0) << "the drift never came down to 0";
  RunOn(Wave(10), at);
  EXPECT_EQ(Scope.Drift, 0);
  EXPECT_EQ(Scope.DriftDir, -1);
}

// --- The first dot, and every other one.

TEST(Dots, TheFirstLiesLeftOfThePanelAndStaysAllRun) {
  std::string samples = SineMix(3000);
  auto o = RunOn(samples, 3000,
                 {{100, "C"}, {500, "T"}, {510, "T"}, {800, "B"}, {900, "B"}, {1200, "M"}});
  auto ops = ParseOps(o.result.ops);
  int y = (SampleAt(samples, 1) + 80) / 2;
  EXPECT_EQ(DotOfPass(ops, 1).args, (std::vector<int>{29, y, 10}));
  EXPECT_EQ(Pixel(29, y), 10);
  EXPECT_GT(SweepEndPasses(ops).size(), 50u);
}

TEST(Dots, NoneButTheFirstLeavesTheTopPanel) {
  std::string samples = SineMix(6000);
  auto o = RunOn(samples, 6000, {{1500, "M"}, {3000, "M"}, {4500, "m"}});
  auto dots = Where(ParseOps(o.result.ops), IsDot);
  ASSERT_EQ(dots.size(), 6000u);
  size_t mono = 0;
  for (const auto& dot : dots) {
    if (dot.pass == 1) continue;
    ASSERT_TRUE(Inside(TopPanelRect, dot.arg(0), dot.arg(1)))
        << dot.line << " in pass " << dot.pass;
    if (dot.arg(0) == SampleAt(samples, dot.pass) + 46) ++mono;
  }
  EXPECT_GE(mono, 3000u);  // both modes were seen
}

// --- Mode, colour and the top switch.

TEST(Dots, ModeChangeTakesEffectFromTheNextDot) {
  std::string samples = Wave(100);
  auto ops = ParseOps(RunOn(samples, 21, {{10, "M"}, {20, "M"}}).result.ops);
  auto mono = [&](long pass) {
    return std::vector<int>{SampleAt(samples, pass) + 46, SampleAt(samples, pass) / 2 + 40, 10};
  };
  EXPECT_EQ(DotOfPass(ops, 10).arg(0), 30 + 46);
  EXPECT_EQ(DotOfPass(ops, 11).args, mono(11));
  EXPECT_EQ(DotOfPass(ops, 20).args, mono(20));
  // The drift stood still in mono mode and goes on from 30.
  EXPECT_EQ(DotOfPass(ops, 21).arg(0), 33 + 46);
  EXPECT_EQ(Scope.Drift, 33);
}

TEST(Dots, ColourChangeTakesEffectFromTheNextDotAndKeepsTheOldOnes) {
  auto o = RunOn(Wave(100), 17, {{15, "C"}});
  auto ops = ParseOps(o.result.ops);
  Op before = DotOfPass(ops, 15), after = DotOfPass(ops, 16);
  EXPECT_EQ(before.arg(2), 10);
  EXPECT_EQ(after.arg(2), 11);
  ASSERT_NE(before.args, after.args);
  EXPECT_EQ(Pixel(before.arg(0), before.arg(1)), 10);
  EXPECT_EQ(Pixel(after.arg(0), after.arg(1)), 11);
}

TEST(Dots, TopOffClearsThePanelAndFreezesTheDrift) {
  auto o = RunOn(Wave(100), 25, {{20, "T"}});
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(DotOfPass(ops, 20).arg(0), 60 + 46);
  auto bars = Named(OpsOfPass(ops, 20), "Bar");
  ASSERT_FALSE(bars.empty());
  EXPECT_TRUE(IsBarOn(bars[0], TopPanelRect));
  for (int y = TopPanelRect.y1; y <= TopPanelRect.y2; ++y)
    for (int x = TopPanelRect.x1; x <= TopPanelRect.x2; ++x)
      ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(Scope.Drift, 60);

  // On again: nothing drawn at once, then the drift goes on from where it stood.
  o = RunOn(Wave(100), 31, {{20, "T"}, {30, "T"}});
  ops = ParseOps(o.result.ops);
  for (long pass = 21; pass <= 30; ++pass) EXPECT_TRUE(Where(OpsOfPass(ops, pass), IsDot).empty());
  EXPECT_EQ(DotOfPass(ops, 31).arg(0), 63 + 46);
  EXPECT_EQ(Scope.Drift, 63);
}

// --- A long run with every command.

TEST(EndToEnd, TopPanelHoldsExactlyTheDotsOfTheCurrentSweep) {
  std::string samples = SineMix(5000);
  const KeyScript keys{
      {100, "-"},         {150, "-"},           {200, "+"},     {260, "3"},      {300, "C"},
      {400, "M"},         {520, "B"},           {600, "B"},     {700, "T"},      {780, "T"},
      {900, "c"},         {1000, "m"},          {1100, "8"},    {1200, "F8"},    {1300, "b"},
      {1400, "Alt+X"},    {1500, "Right"},      {1600, "F9"},   {1700, "P"},     {2500, "5"},
      {2600, "t"},        {2700, "T"},          {2800, "+"},    {2900, "9"},     {3000, "0"},
      {3100, "1"},        {3200, "2"},          {3300, "4"},    {3400, "6"},     {3500, "7"},
      {3600, "Shift+F1"}, {3700, "Ctrl+Right"}, {3800, "Down"}, {4500, "Space"}, {4600, "Esc"},
      {4700, "p"},        {4705, "x"},          {5000, "+"},    {5001, "+"},     {5002, "+"},
      {5003, "+"},        {5004, "+"},          {5500, "M"},    {5900, "q"}};
  auto o = RunOn(samples, 7000, keys);
  ASSERT_EQ(o.result.ended, "quit");
  EXPECT_EQ(o.result.passes, 5900);
  EXPECT_EQ(o.result.status, 0);
  ASSERT_EQ(Scope.TopOn, 1);
  ASSERT_EQ(Scope.BottomOn, 1);
  auto ops = ParseOps(o.result.ops);
  // Two pauses, each ended by the next scripted key.
  size_t pauses = 0;
  for (const auto& values : StatusRefreshes(ops)) pauses += values[0] == "0";
  EXPECT_EQ(pauses, 2u);

  // Replay the top panel's dots from the log: each clear empties it, each dot sets a pixel.
  std::map<std::pair<int, int>, int> top;
  long dots_since_clear = 0;
  for (const auto& op : ops) {
    if (IsBarOn(op, TopPanelRect)) {
      top.clear();
      dots_since_clear = 0;
    } else if (IsDot(op) && op.pass > 1) {
      top[{op.arg(0), op.arg(1)}] = op.arg(2) & 15;
      ++dots_since_clear;
    }
  }
  ASSERT_GT(dots_since_clear, 0);
  // One dot per node of the sweep in progress.
  EXPECT_EQ(dots_since_clear, Scope.NodeIndex);
  size_t lit = 0;
  for (int y = TopPanelRect.y1; y <= TopPanelRect.y2; ++y) {
    for (int x = TopPanelRect.x1; x <= TopPanelRect.x2; ++x) {
      auto it = top.find({x, y});
      int expected = it == top.end() ? 0 : it->second;
      ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
      lit += expected != 0;
    }
  }
  EXPECT_EQ(lit, top.size());

  // The trace of the sweep in progress: every node since the last clear is lit.
  size_t last_clear = 0;
  for (size_t i = 0; i < ops.size(); ++i)
    if (IsBarOn(ops[i], BottomPanelRect)) last_clear = i;
  size_t nodes = 0;
  for (size_t i = last_clear + 1; i < ops.size(); ++i) {
    if (!IsNode(ops[i])) continue;
    ++nodes;
    EXPECT_NE(Pixel(ops[i].arg(0), ops[i].arg(1)), 0) << ops[i].line;
  }
  EXPECT_EQ(nodes, static_cast<size_t>(Scope.NodeIndex));
}

}  // namespace
