// The scope state's invariants hold through long key storms, and the checker that the fuzz target
// relies on does notice each kind of broken state.
#include "tests/reliability/state_invariants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard/key_names.h"
#include "tests/program/replay_fixture.h"
#include "tests/reliability/program_run.h"

namespace {

using reliability::At;
using reliability::BrokenInvariant;
using reliability::CheckingHost;

platform::KeyEvent Key(const std::string& name) {
  auto event = platform::KeyByName(name);
  if (!event) throw std::runtime_error("unknown key name " + name);
  return *event;
}

// Every key name the replay tool knows, but those that end the run (Q and its extended twins,
// the break).
std::vector<std::string> NonEndingKeyNames() {
  std::vector<std::string> names;
  for (const std::string& line : platform::KeyListLines()) {
    std::string name = line.substr(0, line.find(' '));
    platform::KeyEvent e = Key(name);
    char c = static_cast<char>(e.stroke.ascii == 0 ? e.stroke.scan : e.stroke.ascii);
    if (e.kind == platform::KeyEvent::Kind::kBreak || UpCase(c) == 'Q') continue;
    names.push_back(name);
  }
  return names;
}

struct Storm {
  const char* what;
  std::vector<std::string> keys;  // typed in turn, one every `every` passes, round and round
  long every;
  long passes;
};

class KeyStorm : public ::testing::TestWithParam<Storm> {};

TEST_P(KeyStorm, StateStaysWithinItsBounds) {
  const Storm& storm = GetParam();
  testing_support::TempFile f(std::string(7000, '\x00') + std::string(7000, '\xff'));
  std::vector<platform::ScriptedKey> keys = reliability::TypedLine(f.path());
  long count = 0;
  for (long pass = 1; pass <= storm.passes; pass += storm.every) {
    keys.push_back({pass, Key(storm.keys[count++ % storm.keys.size()])});
  }
  CheckingHost host(keys, storm.passes, true);
  auto end = reliability::RunOn(host);
  EXPECT_EQ(host.Broken(), "");
  // A pause takes the next scripted key at once, so a storm with pauses runs out of keys early.
  EXPECT_TRUE(end.ended == "passes" || end.ended == "waiting") << end.ended;
  EXPECT_GT(host.PassesStarted(), storm.passes / 2);
  // At least a pass start and a key poll in every pass.
  EXPECT_GE(host.Checks(), 2 * host.PassesStarted());
}

INSTANTIATE_TEST_SUITE_P(
    Storms, KeyStorm,
    ::testing::Values(
        Storm{"every_key_name", NonEndingKeyNames(), 7, 30000},
        Storm{"nodes_down_then_up",
              {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-",
               "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-",
               "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+",
               "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "+"},
              3,
              20000},
        Storm{"speeds_colours_modes", {"1", "5", "0", "c", "m", "9", "C", "M", "2"}, 11, 20000},
        Storm{"panels_and_pauses", {"b", "t", "p", "B", "T", "P", "Down", "Alt+F9"}, 13, 20000},
        Storm{"extended_twins_of_commands",
              {"Alt+X", "Alt+B", "Alt+N", "Alt+M", "F8", "F9", "Right", "Down", "Shift+F1",
               "Ctrl+F5", "Ctrl+F6", "Alt+F6", "Alt+F9", "Ctrl+Right"},
              5,
              20000}),
    [](const auto& p) { return std::string(p.param.what); });

// The checker itself: each field put out of bounds, from a state that holds.
struct Breakage {
  const char* what;
  void (*apply)();
  At at;
  const char* named;  // what the report must name
};

class CheckerNotices : public ::testing::TestWithParam<Breakage> {};

TEST_P(CheckerNotices, TheBrokenField) {
  testing_support::TempFile f("abc");
  CheckingHost host(reliability::TypedLine(f.path()), 5, true);
  reliability::RunOn(host);
  ASSERT_EQ(BrokenInvariant(At::kPassStart), "");
  ASSERT_EQ(BrokenInvariant(At::kKeyPoll), "");
  GetParam().apply();
  std::string report = BrokenInvariant(GetParam().at, Scope.SweepDelay);
  EXPECT_NE(report.find(GetParam().named), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CheckerNotices,
    ::testing::Values(
        Breakage{"node_count_low",
                 [] {
                   Scope.NodeCount = 21;
                   Scope.StepWidth = 25;
                 },
                 At::kPassStart, "NodeCount"},
        Breakage{"node_count_high",
                 [] {
                   Scope.NodeCount = 71;
                   Scope.StepWidth = 7;
                 },
                 At::kKeyPoll, "NodeCount"},
        Breakage{"step_width", [] { Scope.StepWidth = 12; }, At::kPassStart, "StepWidth"},
        Breakage{"colour_black", [] { Scope.TraceColor = 0; }, At::kKeyPoll, "TraceColor"},
        Breakage{"colour_16", [] { Scope.TraceColor = 16; }, At::kKeyPoll, "TraceColor"},
        Breakage{"mode", [] { Scope.Mode = 0; }, At::kPassStart, "Mode"},
        Breakage{"bottom", [] { Scope.BottomOn = 2; }, At::kPassStart, "BottomOn"},
        Breakage{"top", [] { Scope.TopOn = -1; }, At::kPassStart, "TopOn"},
        Breakage{"delay_step", [] { Scope.SweepDelay = 75; }, At::kPassStart, "SweepDelay"},
        Breakage{"delay_500_outside_a_pause", [] { Scope.SweepDelay = 500; }, At::kKeyPoll,
                 "SweepDelay"},
        Breakage{"pause_without_500",
                 [] {
                   Scope.NodeIndex = static_cast<int16_t>(Scope.NodeCount + 1);
                   Scope.LastKey = 'p';
                 },
                 At::kKeyPoll, "pause"},
        Breakage{"wait_before_the_sweep_end", [] { Scope.NodeIndex = 3; }, At::kSweepEnd,
                 "before the sweep's end"},
        Breakage{"drift_step", [] { Scope.Drift = 4; }, At::kPassStart, "Drift"},
        Breakage{"drift_over", [] { Scope.Drift = 258; }, At::kPassStart, "Drift"},
        Breakage{"bounds_before_a_turn",
                 [] {
                   RandomSeed = 0;
                   Scope.DriftHigh = 200;
                 },
                 At::kPassStart, "before the first turn"},
        Breakage{"bounds_after_a_turn",
                 [] {
                   RandomSeed = 1;
                   Scope.DriftLow = 101;
                   Scope.DriftHigh = 200;
                 },
                 At::kPassStart, "after a turn"},
        Breakage{"xy_base", [] { Scope.XYBase = 310; }, At::kPassStart, "XYBase"}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
