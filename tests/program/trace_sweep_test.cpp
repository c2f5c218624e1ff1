// The sweeping trace of the bottom panel, its sweep ends and the pause, through whole runs.
#include <gtest/gtest.h>

#include "tests/program/ops_helpers.h"

using namespace testing_support;

namespace {

int SampleAt(const std::string& samples, long pass) {
  return static_cast<unsigned char>(samples[static_cast<size_t>(pass - 1)]);
}

std::string Num(int v) {
  return std::to_string(v);
}

// The ops of a pass from its first Delay on: the sweep end and what follows it.
std::vector<std::string> SweepEndOfPass(const std::vector<Op>& ops, long pass) {
  auto in_pass = OpsOfPass(ops, pass);
  std::vector<std::string> tail;
  bool seen = false;
  for (const auto& op : in_pass) {
    seen = seen || op.name == "Delay";
    if (seen) tail.push_back(op.line);
  }
  return tail;
}

// The panel Bars of the sweep ends (the status column left out).
std::vector<std::vector<std::string>> SweepEndClears(const std::vector<Op>& ops) {
  std::vector<std::vector<std::string>> out;
  for (long pass : SweepEndPasses(ops)) {
    std::vector<std::string> clears;
    for (const auto& line : SweepEndOfPass(ops, pass)) {
      if (line.rfind("Bar ", 0) == 0 && line != "Bar 390 45 480 170") clears.push_back(line);
    }
    out.push_back(clears);
  }
  return out;
}

bool AllOf(const Rect& r, int colour) {
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x)
      if (Pixel(x, y) != colour) return false;
  return true;
}

// --- Geometry.

TEST(Sweep, FirstSweepStartsOnePixelRightOfTheLaterOnes) {
  std::string samples = Wave(300);
  auto o = RunOn(samples, 120);
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{50, 100}));
  auto sweeps = SweepLines(ops);
  ASSERT_EQ(sweeps.size(), 3u);
  ASSERT_EQ(sweeps[0].size(), 50u);
  EXPECT_EQ(sweeps[0].front().line, "Line 41 325 52 " + Num(SampleAt(samples, 1) + 200));
  EXPECT_EQ(sweeps[0].back().arg(2), 591);
  ASSERT_EQ(sweeps[1].size(), 50u);
  EXPECT_EQ(sweeps[1].front().line, "Line 40 325 51 " + Num(SampleAt(samples, 51) + 200));
  EXPECT_EQ(sweeps[1].back().arg(2), 590);
  // Each node is a pixel at the line's end, and the next line starts there.
  for (const auto& sweep : sweeps) {
    for (size_t i = 1; i < sweep.size(); ++i) {
      ASSERT_EQ(sweep[i].arg(0), sweep[i - 1].arg(2)) << sweep[i].line;
      ASSERT_EQ(sweep[i].arg(1), sweep[i - 1].arg(3)) << sweep[i].line;
    }
  }
  for (long pass = 1; pass <= 120; ++pass) {
    auto in_pass = OpsOfPass(ops, pass);
    auto nodes = Where(in_pass, IsNode);
    auto lines = Named(in_pass, "Line");
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nodes[0].arg(0), lines[0].arg(2));
    EXPECT_EQ(nodes[0].arg(1), SampleAt(samples, pass) + 200);
    EXPECT_EQ(nodes[0].arg(2), 10);
  }
  // Fastest speed: the sweep end waits 0 ms, then clears both panels.
  EXPECT_EQ(SweepEndOfPass(ops, 50),
            (std::vector<std::string>{"Delay 0", "SetFillStyle 1 0", "Bar 35 200 605 450",
                                      "Bar 35 5 315 190"}));
}

struct ExtentCase {
  const char* what;
  KeyScript keys;  // bring NodeCount there during the first sweeps
  int nodes;
  int first_x, last_x;
};

class Extent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extent, OfASweepAtAConstantNodeCount) {
  const auto& c = GetParam();
  auto o = RunOn(Wave(500), 400, c.keys);
  auto sweeps = SweepLines(ParseOps(o.result.ops));
  ASSERT_GE(sweeps.size(), 4u);
  // The third sweep starts after the last key.
  const auto& sweep = sweeps[2];
  ASSERT_EQ(sweep.size(), static_cast<size_t>(c.nodes + 1));
  EXPECT_EQ(sweep.front().arg(0), 40);
  EXPECT_EQ(sweep.front().arg(1), 325);
  EXPECT_EQ(sweep.front().arg(2), c.first_x);
  EXPECT_EQ(sweep.back().arg(2), c.last_x);
  EXPECT_EQ(Scope.NodeCount, c.nodes);
}

INSTANTIATE_TEST_SUITE_P(Table, Extent,
                         ::testing::Values(ExtentCase{"lowest", Presses("-", 1, 27), 22, 64, 592},
                                           ExtentCase{"start", {}, 49, 51, 590},
                                           ExtentCase{"highest", Presses("+", 1, 21), 70, 47, 537}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST(Sweep, PlusRightAfterNode22CarriesTheLastNodePastThePanel) {
  // A flat signal: every node on row 300.
  std::string samples(400, static_cast<char>(100));
  KeyScript to22 = Presses("-", 1, 27);
  auto ops = ParseOps(RunOn(samples, 200, to22).result.ops);
  auto sweeps = SweepLines(ops);
  ASSERT_GE(sweeps.size(), 4u);
  ASSERT_EQ(sweeps[2].size(), 23u);
  ASSERT_EQ(sweeps[2][21].arg(2), 568);
  const long node22 = sweeps[2][21].pass;

  auto o = RunOn(samples, node22 + 2, to22 + KeyScript{{node22, "+"}});
  ops = ParseOps(o.result.ops);
  EXPECT_EQ(Scope.NodeCount, 23);
  EXPECT_EQ(Scope.StepWidth, 23);
  auto lines = Named(OpsOfPass(ops, node22 + 1), "Line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line, "Line 568 300 591 300");
  lines = Named(OpsOfPass(ops, node22 + 2), "Line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line, "Line 591 300 614 300");
  EXPECT_EQ(SweepEndPasses(ops).back(), node22 + 2);
  // The clear stops at the panel's edge; the rest of the line stays on the background.
  EXPECT_TRUE(AllOf(BottomPanelRect, 0));
  for (int x = 606; x <= 614; ++x) EXPECT_EQ(Pixel(x, 300), 10) << x;
  EXPECT_EQ(Pixel(615, 300), 7);
  EXPECT_EQ(Pixel(610, 299), 7);
  EXPECT_EQ(Pixel(610, 301), 7);
}

TEST(Sweep, SamplesAbove250MarkTheShadowForGood) {
  // Nodes 10, 20, ... 50 of the first sweep get the samples 251..255, the rest 100.
  std::vector<int> values(300, 100);
  for (int i = 0; i < 5; ++i) values[static_cast<size_t>(10 * i + 9)] = 251 + i;
  std::string samples = SampleBytes(values);
  // Several sweep ends and the bottom switch off and on again.
  auto o = RunOn(samples, 260, {{120, "B"}, {121, "B"}});
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(Where(OpsOfPass(ops, 50), IsNode)[0].line, "PutPixel 591 455 10");
  for (int i = 0; i < 5; ++i) {
    int x = 41 + 11 * (10 * i + 10);
    EXPECT_EQ(Pixel(x, 451 + i), 10) << "mark of " << 251 + i;
  }
  // The line down to the 255 crosses every row under the panel on its way.
  for (int y = 451; y <= 455; ++y) {
    bool crossed = false;
    for (int x = 580; x <= 591; ++x) crossed = crossed || Pixel(x, y) == 10;
    EXPECT_TRUE(crossed) << y;
  }
  // Inside the panel the steep parts of those lines were cleared; later sweeps keep to row 300.
  EXPECT_TRUE(AllOf({135, 302, 160, 450}, 0));
  EXPECT_TRUE(AllOf({580, 302, 600, 450}, 0));
  // The current sweep, nodes up to x = 150, is on row 300.
  EXPECT_EQ(Pixel(100, 300), 10);
}

// --- Panel switches and sweep ends.

TEST(Sweep, BottomOffStillEndsSweepsAndClearsOnlyTheTopPanel) {
  std::string samples = Wave(400);
  auto with_trace = ParseOps(RunOn(samples, 170).result.ops);
  auto o = RunOn(samples, 170, {{1, "B"}});
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndPasses(ops), SweepEndPasses(with_trace));
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{50, 100, 150}));
  EXPECT_EQ(SweepEndClears(ops), std::vector<std::vector<std::string>>(3, {"Bar 35 5 315 190"}));
  for (const auto& op : ops) {
    if (op.pass < 2) continue;
    EXPECT_NE(op.name, "Line") << op.pass;
    EXPECT_FALSE(IsNode(op)) << op.line << " in pass " << op.pass;
  }
  for (long pass = 2; pass <= 170; ++pass) EXPECT_EQ(Where(OpsOfPass(ops, pass), IsDot).size(), 1u);
}

TEST(Sweep, BottomOnAgainJoinsTheLastSampleOrTheLeftEdge) {
  std::string samples = Wave(400);
  auto y = [&](long pass) { return Num(SampleAt(samples, pass) + 200); };
  // Mid-sweep: pass 130 is node 30 of the third sweep.
  auto ops = ParseOps(RunOn(samples, 131, {{1, "B"}, {130, "B"}}).result.ops);
  EXPECT_EQ(Lines(Named(OpsOfPass(ops, 131), "Line")),
            std::vector<std::string>{"Line 370 " + y(130) + " 381 " + y(131)});
  // Switched on right after the sweep end of pass 150.
  ops = ParseOps(RunOn(samples, 151, {{1, "B"}, {150, "B"}}).result.ops);
  EXPECT_EQ(Lines(Named(OpsOfPass(ops, 151), "Line")),
            std::vector<std::string>{"Line 40 325 51 " + y(151)});
}

TEST(Sweep, TopOffClearsOnlyTheBottomPanelAtSweepEnds) {
  auto o = RunOn(Wave(400), 170, {{1, "T"}});
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{50, 100, 150}));
  EXPECT_EQ(SweepEndClears(ops), std::vector<std::vector<std::string>>(3, {"Bar 35 200 605 450"}));
  for (const auto& op : ops)
    if (op.pass >= 2) {
      EXPECT_FALSE(IsDot(op)) << op.line << " in pass " << op.pass;
    }
}

TEST(Sweep, BothOffStillWaitAndHonourThePause) {
  auto o = RunOn(Wave(400), 160,
                 {{1, "B"}, {2, "T"}, {3, "3"}, {60, "P"}, {500, "5"}});  // "5" ends the pause
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(o.result.ended, "passes");
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{50, 100, 150}));
  EXPECT_EQ(Lines(Named(ops, "Delay")),
            (std::vector<std::string>{"Delay 100", "Delay 100", "Delay 200"}));
  EXPECT_EQ(o.result.clock_ms, 400u);
  EXPECT_EQ(SweepEndClears(ops), std::vector<std::vector<std::string>>(3, {"Bar 35 5 315 190"}));
  auto refreshes = StatusRefreshes(OpsOfPass(ops, 100));
  ASSERT_EQ(refreshes.size(), 2u);
  EXPECT_EQ(refreshes[0], (std::vector<std::string>{"0", "Stereo", "49", "Off", "Off"}));
  EXPECT_EQ(refreshes[1], (std::vector<std::string>{"300", "Stereo", "49", "Off", "Off"}));
  for (const auto& op : ops)
    if (op.pass >= 3) {
      EXPECT_NE(op.name, "PutPixel") << op.line;
    }
}

struct LowerCount {
  int presses;  // "-" presses, the last in pass 45 (node 45 of the first sweep)
  long end_pass;
};

class LowerBelowIndex : public ::testing::TestWithParam<LowerCount> {};

TEST_P(LowerBelowIndex, EndsTheSweepWithTheNextSample) {
  const auto& c = GetParam();
  auto o = RunOn(Wave(300), 60, Presses("-", 46 - c.presses, c.presses));
  auto ops = ParseOps(o.result.ops);
  auto ends = SweepEndPasses(ops);
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(ends[0], c.end_pass);
  EXPECT_EQ(SweepLines(ops)[0].size(), static_cast<size_t>(c.end_pass));
}

INSTANTIATE_TEST_SUITE_P(Table, LowerBelowIndex,
                         ::testing::Values(LowerCount{0, 50}, LowerCount{3, 47}, LowerCount{4, 46},
                                           LowerCount{5, 46}),
                         [](const auto& p) { return "presses" + Num(p.param.presses); });

TEST(Sweep, LengthenedFarItIsClippedAtTheScreenEdge) {
  std::string samples(200, static_cast<char>(100));
  auto o = RunOn(samples, 75, Presses("+", 40, 21));
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(Scope.NodeCount, 70);
  // The sweep still ends only after NodeCount + 1 nodes.
  ASSERT_FALSE(SweepEndPasses(ops).empty());
  EXPECT_EQ(SweepEndPasses(ops)[0], 71);
  auto lines = SweepLines(ops)[0];
  ASSERT_EQ(lines.size(), 71u);
  EXPECT_GT(lines.back().arg(2), 700);
  // Drawn up to the last column and no further: nothing wraps onto the next row.
  EXPECT_EQ(Pixel(639, 300), 10);
  for (int x = 0; x < 30; ++x) {
    ASSERT_EQ(Pixel(x, 300), 7) << x;
    ASSERT_EQ(Pixel(x, 301), 7) << x;
  }
  EXPECT_TRUE(AllOf({35, 200, 605, 299}, 0));
}

// --- The pause.

TEST(Pause, HoldsTheCompletedSweepUntilAKey) {
  std::string samples = Wave(300);
  auto o = RunOn(samples, 120, {{5, "4"}, {10, "P"}});
  EXPECT_EQ(o.result.ended, "waiting");
  EXPECT_EQ(o.result.passes, 49);
  EXPECT_EQ(Scope.SweepDelay, 500);
  EXPECT_EQ(Scope.SavedDelay, 150);
  EXPECT_EQ(Scope.LastKey, 'P');
  auto ops = ParseOps(o.result.ops);
  EXPECT_TRUE(Named(ops, "Delay").empty());
  auto refreshes = StatusRefreshes(OpsOfPass(ops, 50));
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0], (std::vector<std::string>{"0", "Stereo", "49", "On", "On"}));
  // The picture of the sweep: its last node and its last dot are still there.
  EXPECT_EQ(Pixel(591, SampleAt(samples, 50) + 200), 10);
  auto dot = Where(OpsOfPass(ops, 50), IsDot);
  ASSERT_EQ(dot.size(), 1u);
  EXPECT_EQ(Pixel(dot[0].arg(0), dot[0].arg(1)), 10);
}

TEST(Pause, TheEndingKeyIsHandledAfterTheDelayAndTheClear) {
  auto o = RunOn(Wave(300), 120, {{5, "4"}, {10, "P"}, {70, "+"}});
  EXPECT_EQ(o.result.ended, "passes");
  EXPECT_EQ(Scope.NodeCount, 50);
  EXPECT_EQ(Scope.SweepDelay, 150);
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{50, 101}));
  auto pass50 = Lines(OpsOfPass(ops, 50));
  ASSERT_GE(pass50.size(), 20u);
  std::vector<std::string> tail(pass50.end() - 20, pass50.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SetColor 63",
                                            "Bar 390 45 480 170",
                                            "OutTextXY 390 45 \"0\"",
                                            "OutTextXY 390 65 \"Stereo\"",
                                            "OutTextXY 390 85 \"49\"",
                                            "OutTextXY 390 105 \"On\"",
                                            "OutTextXY 390 125 \"On\"",
                                            "SetColor 10",
                                            "Delay 150",
                                            "SetFillStyle 1 0",
                                            "Bar 35 200 605 450",
                                            "Bar 35 5 315 190",
                                            "SetColor 63",
                                            "Bar 390 45 480 170",
                                            "OutTextXY 390 45 \"350\"",
                                            "OutTextXY 390 65 \"Stereo\"",
                                            "OutTextXY 390 85 \"50\"",
                                            "OutTextXY 390 105 \"On\"",
                                            "OutTextXY 390 125 \"On\"",
                                            "SetColor 10"}))
      << "the tail of pass 50 should hold the pause, the sweep end and the key";
}

TEST(Pause, AnotherKeyBeforeTheSweepEndCancelsIt) {
  auto o = RunOn(Wave(300), 120, {{10, "P"}, {20, "+"}});
  EXPECT_EQ(o.result.ended, "passes");
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{51, 102}));
  for (const auto& values : StatusRefreshes(ops)) EXPECT_NE(values[0], "0");
}

TEST(Pause, QuitDuringThePauseCompletesTheSweepEndFirst) {
  auto o = RunOn(Wave(300), 120, {{10, "P"}, {200, "Q"}});
  EXPECT_EQ(o.result.ended, "quit");
  EXPECT_EQ(o.result.passes, 50);
  EXPECT_EQ(o.result.exit_code, 0);
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndOfPass(ops, 50),
            (std::vector<std::string>{"Delay 0", "SetFillStyle 1 0", "Bar 35 200 605 450",
                                      "Bar 35 5 315 190", "SetColor 63", "Bar 390 45 480 170",
                                      "OutTextXY 390 45 \"500\"", "OutTextXY 390 65 \"Stereo\"",
                                      "OutTextXY 390 85 \"49\"", "OutTextXY 390 105 \"On\"",
                                      "OutTextXY 390 125 \"On\"", "SetColor 10", "CloseGraph"}));
  EXPECT_EQ(StatusRefreshes(OpsOfPass(ops, 50))[0][0], "0");
}

TEST(Pause, PDuringThePauseEndsItAndPausesAgainAtTheNextSweepEnd) {
  auto o = RunOn(Wave(300), 160, {{10, "P"}, {200, "P"}, {300, "+"}});
  EXPECT_EQ(o.result.ended, "passes");
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(SweepEndPasses(ops), (std::vector<long>{50, 100, 151}));
  for (long pass : {50L, 100L}) {
    auto refreshes = StatusRefreshes(OpsOfPass(ops, pass));
    ASSERT_EQ(refreshes.size(), 2u) << pass;
    EXPECT_EQ(refreshes[0][0], "0") << pass;
    EXPECT_EQ(refreshes[1][0], "500") << pass;
  }
  EXPECT_EQ(StatusRefreshes(OpsOfPass(ops, 100))[1][2], "50");
  EXPECT_TRUE(StatusRefreshes(OpsOfPass(ops, 151)).empty());
  EXPECT_EQ(Scope.LastKey, '+');
}

}  // namespace
