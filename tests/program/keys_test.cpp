// The one-key commands, typed at given passes of a whole run.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "platform/console/crt.h"
#include "tests/program/ops_helpers.h"

using namespace testing_support;

namespace {

// The fields the keys change.
struct Fields {
  // Now and kStart fill these by position, so a new or moved field has to be changed there as
  // well, and in the output operator. The defaulted comparison picks it up by itself.
  int NodeCount, StepWidth, SweepDelay, BottomOn, TopOn, Mode, TraceColor;
  bool operator==(const Fields&) const = default;
};

// Lets gtest print a failed comparison with field names.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << "{nodes " << f.NodeCount << ", step " << f.StepWidth << ", delay " << f.SweepDelay
            << ", bottom " << f.BottomOn << ", top " << f.TopOn << ", mode " << f.Mode
            << ", colour " << f.TraceColor << "}";
}

// Reads the global Scope as the last run left it, so it must be called before the next run starts.
Fields Now() {
  return {Scope.NodeCount, Scope.StepWidth, Scope.SweepDelay, Scope.BottomOn,
          Scope.TopOn,     Scope.Mode,      Scope.TraceColor};
}

// The state before any key: 49 nodes, 11 pixels apart, no delay, both panels on, mode 2 (shown as
// Stereo) and colour 10.
constexpr Fields kStart{49, 11, 0, 1, 1, 2, 10};

// The five values in the order they are drawn: speed, mode, node count, top panel, bottom panel.
// The panels come the other way round than in Fields, where BottomOn precedes TopOn.
const std::vector<std::string> kStartStatus{"500", "Stereo", "49", "On", "On"};

// What a test needs to tell two runs apart.
struct RunSummary {
  Fields fields;
  std::string ended;
  long passes;
  bool operator==(const RunSummary&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RunSummary& r) {
  return os << r.fields << " ended " << r.ended << " after " << r.passes;
}

// Mixes the outcome with the global state, so it belongs directly after its own run; after a later
// run it would pair the fields of one with the ending of another.
RunSummary Summary(const Outcome& o) {
  return {Now(), o.result.ended, o.result.passes};
}

// Where char is signed, code 240 would read as -16; the cast keeps it 240.
int Code(char c) {
  return static_cast<unsigned char>(c);
}

// gtest takes only letters, digits and underscores in the names of parameterized tests, so
// "Num:240" becomes Num_240. Two keys that differ only in other characters would collide.
std::string TestName(std::string n) {
  for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

// --- The command table, one key from the start values.

struct CommandCase {
  const char* what;
  const char* key;
  Fields after;
  std::vector<std::string> status;
  std::vector<std::string> clears;  // panel Bars the key draws
  // "passes" when the run used up its number of passes, "quit" when the key ended it.
  const char* ended;
};

class Command : public ::testing::TestWithParam<CommandCase> {};

// The key is typed in pass 5 of 8, and its effects are looked for in that same pass: exactly one
// refresh of the status values, and a panel cleared only by the key that switches it off. The
// fields are read after the run, so they also show that the later passes left them alone.
TEST_P(Command, ChangesItsFieldAndRedrawsTheStatus) {
  const auto& c = GetParam();
  auto o = RunOn(Wave(100), 8, {{5, c.key}});
  EXPECT_EQ(o.result.ended, c.ended);
  EXPECT_EQ(Now(), c.after);
  EXPECT_EQ(Scope.LastKey, c.key[0]);
  auto pass5 = OpsOfPass(ParseOps(o.result.ops), 5);
  EXPECT_EQ(StatusRefreshes(pass5), std::vector<std::vector<std::string>>{c.status});
  std::vector<std::string> clears;
  // Every refresh draws a bar over the status values; leaving that one out keeps just the bars
  // that clear a panel.
  for (const auto& op : Named(pass5, "Bar"))
    if (!IsBarOn(op, StatusValueRect)) clears.push_back(op.line);
  EXPECT_EQ(clears, c.clears);
}

// Takes the fields by value, so kStart stays as it is and the caller gets a changed copy.
Fields With(Fields f, int Fields::*field, int value) {
  f.*field = value;
  return f;
}

// StepWidth follows NodeCount in whole pixels: 49 nodes have 11, 48 still have 11, and 50 drop to
// 10. The clear and quit columns are filled only for B, T and Q.
INSTANTIATE_TEST_SUITE_P(
    Table, Command,
    ::testing::Values(
        CommandCase{"minus",
                    "-",
                    {48, 11, 0, 1, 1, 2, 10},
                    {"500", "Stereo", "48", "On", "On"},
                    {},
                    "passes"},
        CommandCase{"plus",
                    "+",
                    {50, 10, 0, 1, 1, 2, 10},
                    {"500", "Stereo", "50", "On", "On"},
                    {},
                    "passes"},
        CommandCase{"B",
                    "B",
                    With(kStart, &Fields::BottomOn, 0),
                    {"500", "Stereo", "49", "On", "Off"},
                    {"Bar 35 200 605 450"},
                    "passes"},
        CommandCase{"T",
                    "T",
                    With(kStart, &Fields::TopOn, 0),
                    {"500", "Stereo", "49", "Off", "On"},
                    {"Bar 35 5 315 190"},
                    "passes"},
        CommandCase{"M",
                    "M",
                    With(kStart, &Fields::Mode, 1),
                    {"500", "Mono", "49", "On", "On"},
                    {},
                    "passes"},
        CommandCase{"C", "C", With(kStart, &Fields::TraceColor, 11), kStartStatus, {}, "passes"},
        CommandCase{"P", "P", kStart, kStartStatus, {}, "passes"},
        CommandCase{"Q", "Q", kStart, kStartStatus, {}, "quit"}),
    [](const auto& p) { return TestName(p.param.what); });

// The run would have 50 passes, but Q in pass 7 ends it there: the count stops at 7 and the last
// operation logged, CloseGraph, still belongs to that pass.
TEST(Command, QuitEndsInThePassItIsHandledWithExitCodeZero) {
  auto o = RunOn(Wave(100), 50, {{7, "Q"}});
  EXPECT_EQ(o.result.ended, "quit");
  EXPECT_EQ(o.result.passes, 7);
  EXPECT_EQ(o.result.exit_code, 0);
  EXPECT_EQ(o.result.status, 0);
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(ops.back().line, "CloseGraph");
  EXPECT_EQ(ops.back().pass, 7);
}

// --- Lower-case command letters.

class LowerCase : public ::testing::TestWithParam<char> {};

// Compares three runs that differ only in the key of pass 5. LastKey is checked apart from the
// summary, because it keeps the case of the letter while everything else, down to the log of
// drawing operations, must be the same for both cases.
TEST_P(LowerCase, ActsLikeTheUpperCaseLetterAndKeepsItsCase) {
  const char lower = GetParam();
  const std::string lower_key(1, lower);
  const std::string upper_key(1, static_cast<char>(lower - 'a' + 'A'));
  // Long enough for a sweep end, where a P pauses.
  auto none = RunOn(Wave(100), 60, {{5, "Space"}});
  auto baseline = Summary(none);
  auto upper = RunOn(Wave(100), 60, {{5, upper_key}});
  auto upper_summary = Summary(upper);
  auto low = RunOn(Wave(100), 60, {{5, lower_key}});
  EXPECT_EQ(Scope.LastKey, lower);
  EXPECT_EQ(Summary(low), upper_summary);
  EXPECT_EQ(FirstDifference(low.result.ops, upper.result.ops), "");
  // The letter is a command at all: the run differs from one with a key that is none.
  EXPECT_NE(upper_summary, baseline);
}

INSTANTIATE_TEST_SUITE_P(Letters, LowerCase, ::testing::Values('b', 't', 'm', 'c', 'p', 'q'),
                         [](const auto& p) { return std::string(1, p.param); });

// --- The clamp of NodeCount.

struct ClampCase {
  const char* key;
  int presses;
  int nodes;
  int step;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

// The keys come one a pass from pass 1, and the run has one pass more than presses. Each press
// must give one refresh, also when the count can go no further, and no refresh may show a value
// outside the limits, so the clamp has to act before the status is drawn.
TEST_P(Clamp, KeepsNodeCountWithin22To70) {
  const auto& c = GetParam();
  auto o = RunOn(Wave(200), c.presses + 1, Presses(c.key, 1, c.presses));
  EXPECT_EQ(Scope.NodeCount, c.nodes);
  EXPECT_EQ(Scope.StepWidth, c.step);
  auto refreshes = StatusRefreshes(ParseOps(o.result.ops));
  ASSERT_EQ(refreshes.size(), static_cast<size_t>(c.presses));
  for (const auto& values : refreshes) {
    ASSERT_EQ(values.size(), 5u);
    int shown = std::stoi(values[2]);
    EXPECT_GE(shown, 22);
    EXPECT_LE(shown, 70);
  }
  EXPECT_EQ(refreshes.back()[2], std::to_string(c.nodes));
  // A press that finds the count at its limit shows the limit again.
  for (size_t i = 0; i + 1 < refreshes.size(); ++i) {
    if (refreshes[i][2] == "22" || refreshes[i][2] == "70") {
      EXPECT_EQ(refreshes[i + 1][2], refreshes[i][2]) << "press " << i + 2;
    }
  }
}

// From 49, 27 presses of minus reach 22 and 21 of plus reach 70. The rows take the press before
// each limit, the press that reaches it, the one after it and a long run against it.
INSTANTIATE_TEST_SUITE_P(Table, Clamp,
                         ::testing::Values(ClampCase{"-", 26, 23, 23}, ClampCase{"-", 27, 22, 24},
                                           ClampCase{"-", 28, 22, 24}, ClampCase{"-", 40, 22, 24},
                                           ClampCase{"+", 20, 69, 7}, ClampCase{"+", 21, 70, 7},
                                           ClampCase{"+", 22, 70, 7}, ClampCase{"+", 40, 70, 7}),
                         [](const auto& p) {
                           return std::string(p.param.key[0] == '-' ? "minus" : "plus") +
                                  std::to_string(p.param.presses);
                         });

TEST(Clamp, MinusAt22LeavesTheSweepAtStepWidth24) {
  // 30 presses bring NodeCount to 22 and keep it there; the sweeps after them use 24 pixels.
  auto o = RunOn(Wave(300), 150, Presses("-", 1, 30));
  auto sweeps = SweepLines(ParseOps(o.result.ops));
  ASSERT_GE(sweeps.size(), 5u);
  // The last sweep may be cut short by the end of the run, so the one before it is measured. The
  // size check above keeps this index valid.
  const auto& later = sweeps[sweeps.size() - 2];
  // A sweep has one line more than NodeCount: 22 nodes give 23 lines.
  ASSERT_EQ(later.size(), 23u);
  for (const auto& line : later) EXPECT_EQ(line.arg(2) - line.arg(0), 24) << line.line;
}

// --- The colour key.

TEST(Colour, RunsFrom10Through15ThenWrapsTo1AndNeverGivesBlack) {
  // Three full rounds of the 15 colours. The run needs one pass more, since each colour is also
  // checked on the sample after its press.
  const int presses = 45;
  auto o = RunOn(Wave(100), presses + 1, Presses("C", 1, presses));
  auto ops = ParseOps(o.result.ops);
  std::vector<int> colours;
  for (long pass = 1; pass <= presses; ++pass) {
    // The refresh ends by selecting TraceColor: the last SetColor of the pass.
    auto sets = Named(OpsOfPass(ops, pass), "SetColor");
    ASSERT_FALSE(sets.empty());
    colours.push_back(sets.back().arg(0));
    // The next sample's trace and dot already use it.
    for (const auto& op : Named(OpsOfPass(ops, pass + 1), "PutPixel"))
      EXPECT_EQ(op.arg(2), colours.back()) << op.line;
  }
  EXPECT_EQ(std::vector<int>(colours.begin(), colours.begin() + 8),
            (std::vector<int>{11, 12, 13, 14, 15, 1, 2, 3}));
  // After the first 15 presses the colours repeat with a period of 15, which covers every later
  // wrap from 15 to 1.
  for (size_t i = 15; i < colours.size(); ++i) EXPECT_EQ(colours[i], colours[i - 15]);
  for (const auto& op : Named(ops, "SetColor")) EXPECT_NE(op.arg(0), 0) << op.line;
  EXPECT_EQ(Scope.TraceColor, colours.back());
}

// --- Keys without a command.

struct NoCommandCase {
  const char* key;
  int code;  // what LastKey holds afterwards
};

class NoCommand : public ::testing::TestWithParam<NoCommandCase> {};

// The log of one refresh with the start values: the column is cleared, the five values are written
// 20 rows apart, and the trace colour 10 is selected again. It has to follow kStartStatus and
// kStart if those change.
constexpr const char* kStartRefresh =
    "SetColor 63\n"
    "Bar 390 45 480 170\n"
    "OutTextXY 390 45 \"500\"\n"
    "OutTextXY 390 65 \"Stereo\"\n"
    "OutTextXY 390 85 \"49\"\n"
    "OutTextXY 390 105 \"On\"\n"
    "OutTextXY 390 125 \"On\"\n"
    "SetColor 10\n";

// Builds the expected log from a run without a key by inserting one refresh at the end of pass 10,
// where a key is handled after its sample. The screen must match as well, because the refresh
// writes the same values over themselves.
TEST_P(NoCommand, ChangesNothingButRedrawsTheFiveValues) {
  const auto& c = GetParam();
  // Past a sweep end, where a stray P would pause.
  auto baseline = RunOn(Wave(100), 60);
  auto base_summary = Summary(baseline);
  // Kept before the next run, which draws on the same global screen.
  const auto base_pixels = platform::Screen.pixels;
  auto o = RunOn(Wave(100), 60, {{10, c.key}});
  EXPECT_EQ(Code(Scope.LastKey), c.code);
  EXPECT_EQ(Summary(o), base_summary);
  EXPECT_TRUE(platform::Screen.pixels == base_pixels) << "the screen changed";
  std::string expected = baseline.result.ops;
  size_t at = expected.find("pass 11\n");
  // Inserting at npos would throw, so the test stops here if pass 11 is not in the log.
  ASSERT_NE(at, std::string::npos);
  expected.insert(at, kStartRefresh);
  EXPECT_EQ(FirstDifference(o.result.ops, expected), "");
}

// The four high codes are command letters plus 128: 240 is p (112), 241 is q (113), 194 is B (66)
// and 208 is P (80). Dropping the top bit anywhere would turn them into commands.
INSTANTIATE_TEST_SUITE_P(
    Keys, NoCommand,
    ::testing::Values(NoCommandCase{"Space", 32}, NoCommandCase{"Enter", 13},
                      NoCommandCase{"Esc", 27}, NoCommandCase{"Tab", 9}, NoCommandCase{"Ctrl+C", 3},
                      NoCommandCase{"a", 'a'}, NoCommandCase{"x", 'x'},
                      // Codes above 127 are not upper-cased or stripped: none is P, Q or B.
                      NoCommandCase{"Num:240", 240}, NoCommandCase{"Num:241", 241},
                      NoCommandCase{"Num:194", 194}, NoCommandCase{"Num:208", 208}),
    [](const auto& p) { return TestName(p.param.key); });

// --- The bottom switch pressed twice.

TEST(BottomSwitch, OffClearsThePanelAndOnDrawsNothingUntilTheNextSample) {
  std::string samples = Wave(100);
  auto o = RunOn(samples, 10, {{5, "B"}, {10, "B"}});
  auto ops = ParseOps(o.result.ops);
  auto pass5 = OpsOfPass(ops, 5);
  ASSERT_EQ(StatusRefreshes(pass5).size(), 1u);
  EXPECT_EQ(StatusRefreshes(pass5)[0][4], "Off");
  ASSERT_EQ(Named(pass5, "Bar").size(), 2u);
  EXPECT_TRUE(IsBarOn(Named(pass5, "Bar")[0], BottomPanelRect));
  // Pass 10 belongs to the quiet passes although B is typed in it, because its sample is drawn
  // before the key is handled. The top panel keeps getting its one dot throughout.
  for (long pass = 6; pass <= 10; ++pass) {
    auto in_pass = OpsOfPass(ops, pass);
    EXPECT_TRUE(Named(in_pass, "Line").empty()) << pass;
    EXPECT_TRUE(Where(in_pass, IsNode).empty()) << pass;
    EXPECT_EQ(Where(in_pass, IsDot).size(), 1u) << pass;
  }
  auto pass10 = OpsOfPass(ops, 10);
  ASSERT_EQ(StatusRefreshes(pass10).size(), 1u);
  EXPECT_EQ(StatusRefreshes(pass10)[0][4], "On");
  EXPECT_EQ(Named(pass10, "Bar").size(), 1u);  // the status column alone
  EXPECT_EQ(Scope.BottomOn, 1);
  // Switching on alone leaves the panel black in every pixel; drawing starts with the next sample.
  for (int y = BottomPanelRect.y1; y <= BottomPanelRect.y2; ++y)
    for (int x = BottomPanelRect.x1; x <= BottomPanelRect.x2; ++x)
      ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;

  // The next node joins the sample of pass 10, handled while the panel was off.
  o = RunOn(samples, 11, {{5, "B"}, {10, "B"}});
  // Pass 1 reads samples[0], hence the index pass - 1. A sample is drawn at its value plus 200.
  auto y = [&](long pass) { return std::to_string(Code(samples[pass - 1]) + 200); };
  // A node lies at x = 41 + 11 * pass, so the line of pass 11 runs from 151 to 162. It starts at
  // the height of sample 10, which shows that the position is tracked while the panel is off.
  EXPECT_EQ(Lines(Named(OpsOfPass(ParseOps(o.result.ops), 11), "Line")),
            std::vector<std::string>{"Line " + std::to_string(41 + 10 * 11) + " " + y(10) + " " +
                                     std::to_string(41 + 11 * 11) + " " + y(11)});
}

// --- The speed keys.

struct DigitCase {
  const char* key;
  int delay;
  const char* shown;
};

class Digit : public ::testing::TestWithParam<DigitCase> {};

// With 49 nodes the sweep ends in pass 50, the last of this run, so exactly one Delay is logged.
// The clock then stands at that delay alone, which means that nothing else in the run takes time.
TEST_P(Digit, SetsTheWaitOfTheNextSweepEnd) {
  const auto& c = GetParam();
  // The slowest speed first, so that every digit changes something.
  auto o = RunOn(Wave(100), 50, {{2, "0"}, {5, c.key}});
  EXPECT_EQ(Scope.SweepDelay, c.delay);
  auto ops = ParseOps(o.result.ops);
  auto refreshes = StatusRefreshes(OpsOfPass(ops, 5));
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0][0], c.shown);
  EXPECT_EQ(Lines(Named(ops, "Delay")),
            std::vector<std::string>{"Delay " + std::to_string(c.delay)});
  EXPECT_EQ(Named(ops, "Delay")[0].pass, 50);
  EXPECT_EQ(o.result.clock_ms, static_cast<uint64_t>(c.delay));
}

// Digit n waits (n - 1) * 50 ms, with 0 counting as ten: 7 gives 300 and 0 gives 450. The status
// shows 500 minus the delay, so a larger number means a faster sweep.
INSTANTIATE_TEST_SUITE_P(Keys, Digit,
                         ::testing::Values(DigitCase{"1", 0, "500"}, DigitCase{"2", 50, "450"},
                                           DigitCase{"3", 100, "400"}, DigitCase{"4", 150, "350"},
                                           DigitCase{"5", 200, "300"}, DigitCase{"6", 250, "250"},
                                           DigitCase{"7", 300, "200"}, DigitCase{"8", 350, "150"},
                                           DigitCase{"9", 400, "100"}, DigitCase{"0", 450, "50"}),
                         [](const auto& p) { return std::string("key") + p.param.key; });

// --- Extended keys: a 0, then the scan code one pass later.

struct ExtendedCase {
  const char* key;
  int scan;
};

class Extended : public ::testing::TestWithParam<ExtendedCase> {};

// Two short runs, stopped after pass 5 and pass 6, catch LastKey between the two halves of the
// key. The long run is then compared with the same two codes typed as separate keys.
TEST_P(Extended, ActsAsItsScanCodeOnePassAfterItsZero) {
  const auto& c = GetParam();
  const std::string scan_key = "Num:" + std::to_string(c.scan);
  // A medium speed first, so that the "1" of Alt+N changes something too.
  const KeyScript before{{2, "5"}};

  RunOn(Wave(100), 5, before + KeyScript{{5, c.key}});
  EXPECT_EQ(Scope.LastKey, 0) << "after the first half";
  RunOn(Wave(100), 6, before + KeyScript{{5, c.key}});
  EXPECT_EQ(Code(Scope.LastKey), c.scan) << "after the second half";

  auto extended = RunOn(Wave(100), 60, before + KeyScript{{5, c.key}});
  // Taken at once, since the runs below overwrite the global state it reads.
  auto summary = Summary(extended);
  auto ops = ParseOps(extended.result.ops);
  EXPECT_EQ(StatusRefreshes(OpsOfPass(ops, 5)).size(), 1u);
  EXPECT_EQ(StatusRefreshes(OpsOfPass(ops, 6)).size(), 1u);
  // The second half does not hold up the data: pass 6 still draws its own sample before the scan
  // code is handled.
  EXPECT_EQ(Named(OpsOfPass(ops, 6), "Line").size(), 1u);

  // The same as a key without a command followed, one sample later, by the scan code typed.
  auto typed = RunOn(Wave(100), 60, before + KeyScript{{5, "Space"}, {6, scan_key}});
  EXPECT_EQ(summary, Summary(typed));
  EXPECT_EQ(FirstDifference(extended.result.ops, typed.result.ops), "");

  // The control run replaces the scan code by another key without a command. If both summaries
  // agreed, the comparison above would prove nothing about the command.
  auto no_command = RunOn(Wave(100), 60, before + KeyScript{{5, "Space"}, {6, "Space"}});
  EXPECT_NE(summary, Summary(no_command)) << "the scan code acts as a command";
}

// Each scan code is also the character code of a command: 45 is minus, 48 to 50 are the digits 0
// to 2, 66 is B, 77 is M, 80 is P, 81 is Q, 84 is T, and 98, 99, 109, 112, 113 and 116 are b, c,
// m, p, q and t.
INSTANTIATE_TEST_SUITE_P(Table, Extended,
                         ::testing::Values(ExtendedCase{"Alt+X", 45}, ExtendedCase{"Alt+B", 48},
                                           ExtendedCase{"Alt+N", 49}, ExtendedCase{"Alt+M", 50},
                                           ExtendedCase{"F8", 66}, ExtendedCase{"F9", 67},
                                           ExtendedCase{"Right", 77}, ExtendedCase{"Down", 80},
                                           ExtendedCase{"PgDn", 81}, ExtendedCase{"Shift+F1", 84},
                                           ExtendedCase{"Ctrl+F5", 98}, ExtendedCase{"Ctrl+F6", 99},
                                           ExtendedCase{"Alt+F6", 109}, ExtendedCase{"Alt+F9", 112},
                                           ExtendedCase{"Alt+F10", 113},
                                           ExtendedCase{"Ctrl+Right", 116}),
                         [](const auto& p) { return TestName(p.param.key); });

TEST(Extended, PageDownQuitsInThePassAfterItsZero) {
  auto o = RunOn(Wave(100), 60, {{5, "PgDn"}});
  EXPECT_EQ(o.result.ended, "quit");
  EXPECT_EQ(o.result.passes, 6);
  EXPECT_EQ(o.result.exit_code, 0);
}

// Keys arriving while the scan code of an extended key is due enter at that pass's key poll, as
// they do at any other: here Page Down's scan code (81, Q) quits in pass 23 with a and b waiting.
TEST(Extended, KeysArrivingWhileItsScanCodeIsDueEnterTheBuffer) {
  auto o = RunOn(Wave(100), 51, {{22, "PgDn"}, {23, "a"}, {23, "b"}});
  EXPECT_EQ(o.result.ended, "quit");
  EXPECT_EQ(o.result.passes, 23);
  EXPECT_EQ(platform::CharactersWaiting(), 2);
}

// The scan code of Down is 80, the letter P. The pause takes hold at the sweep end in pass 50,
// where the speed shows 0 and no Delay is logged; as no further key comes, the run ends waiting.
TEST(Extended, DownArrowPausesAtTheNextSweepEnd) {
  auto o = RunOn(Wave(100), 60, {{5, "Down"}});
  EXPECT_EQ(o.result.ended, "waiting");
  auto ops = ParseOps(o.result.ops);
  EXPECT_EQ(StatusRefreshes(OpsOfPass(ops, 50)).back()[0], "0");
  EXPECT_TRUE(Named(ops, "Delay").empty());
}

class ExtendedWithoutCommand : public ::testing::TestWithParam<const char*> {};

// Both halves redraw the status and do nothing else, just like two presses of Space in passes 5
// and 6, so the summary and the whole log must agree.
TEST_P(ExtendedWithoutCommand, ActsAsTwoKeysWithoutACommand) {
  auto o = RunOn(Wave(100), 60, {{5, GetParam()}});
  auto summary = Summary(o);
  auto plain = RunOn(Wave(100), 60, {{5, "Space"}, {6, "Space"}});
  EXPECT_EQ(summary, Summary(plain));
  EXPECT_EQ(FirstDifference(o.result.ops, plain.result.ops), "");
}

// The scan codes of these keys match no command: Up is 72, the letter H, and Home is 71, the
// letter G.
INSTANTIATE_TEST_SUITE_P(Keys, ExtendedWithoutCommand,
                         ::testing::Values("F1", "Up", "Left", "Home", "End", "PgUp", "Del",
                                           "Alt+A", "Ctrl+Left", "F10"),
                         [](const auto& p) { return TestName(p.param); });

}  // namespace
