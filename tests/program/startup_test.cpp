// Start-up: the intro, the prompt, the line input into FileName, the start values.
#include <gtest/gtest.h>

#include "tests/program/replay_fixture.h"
#include "tools/replay/state_fields.h"

using namespace testing_support;

namespace {

TEST(Startup, IntroAndPromptStandWhereTheUserReadsThem) {
  Replay(Script("A.VOC", 0));
  const auto& t = platform::Text;
  EXPECT_EQ(t.Line(0), "Lumatrel");
  for (int r : {1, 2, 3, 5, 8, 9}) EXPECT_EQ(t.Line(r), "") << "row " << r + 1;
  EXPECT_EQ(t.Line(4), "Keys not included on bottom of screen:");
  // The heading ends in one blank, which the screen holds before the trimmed end.
  EXPECT_EQ(t.cells[4][38], ' ');
  EXPECT_EQ(t.Line(6), "C: Change color of oscilliscope");
  EXPECT_EQ(t.Line(7), "M: Change mode (simulated stereo, or mono)");
  EXPECT_EQ(t.Line(10), "Enter a FILENAME, including extension (ie FENRO.VOC) >A.VOC");
  // Enter moved the cursor to the start of line 12.
  EXPECT_EQ(t.row, 11);
  EXPECT_EQ(t.col, 0);
}

TEST(Startup, StartValuesOfTheScopeState) {
  auto o = Replay(Script("A.VOC", 0));
  EXPECT_EQ(o.result.ended, "passes");
  EXPECT_EQ(Scope.SavedDelay, 0);
  EXPECT_EQ(Scope.TraceColor, 10);
  EXPECT_EQ(Scope.Drift, 0);
  EXPECT_EQ(Scope.Mode, 2);
  EXPECT_EQ(Scope.DriftHigh, 255);
  EXPECT_EQ(Scope.DriftLow, 0);
  EXPECT_EQ(Scope.BottomOn, 1);
  EXPECT_EQ(Scope.TopOn, 1);
  EXPECT_EQ(Scope.DriftDir, 1);
  EXPECT_EQ(Scope.XYBase, 300);
  EXPECT_EQ(Scope.SweepDelay, 0);
  EXPECT_EQ(Scope.NodeCount, 49);
  EXPECT_EQ(Scope.StepWidth, 11);
  EXPECT_EQ(Scope.GraphDriver, 9);
  EXPECT_EQ(Scope.GraphMode, 2);
  EXPECT_EQ(Scope.NodeIndex, 0);
  EXPECT_EQ(Scope.TraceX, 1);
  EXPECT_EQ(Scope.PrevX, 1);
  EXPECT_EQ(Scope.PrevY, 325);
  EXPECT_EQ(Scope.LastKey, ' ');
  EXPECT_EQ(Scope.FileName.View(), "A.VOC");
  EXPECT_EQ(Scope.SampleFile.name.View(), "A.VOC");
  EXPECT_FALSE(Scope.SampleFile.open);
}

// Every field of the state file with its value at the start, in the file's order.
TEST(Startup, StateFileCarriesEveryFieldByName) {
  const std::vector<std::pair<std::string, std::string>> want = {
      {"GraphDriver", "9"},
      {"GraphMode", "2"},
      {"LastKey", "32"},
      {"Sample", "null"},
      {"SampleFile", R"({"name": "A.VOC", "handle": 0, "open": false, "position": 0, "end": 0})"},
      {"PrevX", "1"},
      {"PrevY", "325"},
      {"TraceX", "1"},
      {"NodeIndex", "0"},
      {"NodeCount", "49"},
      {"StepWidth", "11"},
      {"SweepDelay", "0"},
      {"SavedDelay", "0"},
      {"XYBase", "300"},
      {"DriftDir", "1"},
      {"BottomOn", "1"},
      {"TopOn", "1"},
      {"FileName", R"("A.VOC")"},
      {"Drift", "0"},
      {"Mode", "2"},
      {"TraceColor", "10"},
      {"DriftHigh", "255"},
      {"DriftLow", "0"},
      {"NumText", R"("49")"},
      {"RandomSeed", "0"},
      {"passes", "0"},
      {"clock_ms", "0"},
      {"keys_waiting", "0"},
      {"os_reads", "0"},
      {"ended", R"("passes")"},
      {"exit_code", "0"},
  };
  // The writer's table names exactly these fields, in this order.
  std::vector<std::string> names;
  for (const auto& field : replay::StateFields()) names.push_back(field.name);
  std::vector<std::string> want_names;
  for (const auto& [name, value] : want) want_names.push_back(name);
  EXPECT_EQ(names, want_names);

  auto o = Replay(Script("A.VOC", 0));
  std::string expected = "{\n";
  for (size_t i = 0; i < want.size(); ++i) {
    expected += "  \"" + want[i].first + "\": " + want[i].second;
    expected += i + 1 < want.size() ? ",\n" : "\n";
  }
  EXPECT_EQ(replay::StateJson(o.result), expected + "}\n");
}

struct EditCase {
  const char* what;
  std::vector<std::string> keys;  // typed at the prompt, then Enter
  std::string name;
};

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, GivesTheFileName) {
  std::vector<std::pair<long, std::string>> keys;
  for (const auto& k : GetParam().keys) keys.push_back({0, k});
  keys.push_back({0, "Enter"});
  Replay(Script(std::nullopt, 0, keys));
  EXPECT_EQ(Scope.FileName.View(), GetParam().name);
}

std::vector<std::string> Typed(const std::string& s) {
  std::vector<std::string> keys;
  for (char c : s) keys.push_back(c == ' ' ? "Space" : std::string(1, c));
  return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Prompt, LineEditing,
    ::testing::Values(
        EditCase{"plain", Typed("a.voc"), "a.voc"},
        EditCase{"blanks and case kept", Typed("  My File.VOC "), "  My File.VOC "},
        EditCase{"backspace", Typed("abc") + std::vector<std::string>{"Backspace"} + Typed("d"),
                 "abd"},
        EditCase{"ctrl+s erases too", Typed("abc") + std::vector<std::string>{"Ctrl+S"}, "ab"},
        EditCase{"backspace on an empty line", {"Backspace", "x"}, "x"},
        EditCase{"esc erases the line", Typed("abc") + std::vector<std::string>{"Esc"} + Typed("z"),
                 "z"},
        EditCase{"ctrl+a erases the line", Typed("abc") + std::vector<std::string>{"Ctrl+A"}, ""},
        EditCase{"ctrl+d types one again",
                 Typed("abcd") + std::vector<std::string>{"Esc", "Ctrl+D", "Ctrl+D"}, "ab"},
        EditCase{"ctrl+f types all again",
                 Typed("abcd") + std::vector<std::string>{"Backspace", "Backspace", "Ctrl+F"},
                 "abcd"},
        EditCase{"ctrl+f reaches as far as the line ever did",
                 Typed("abcdef") + std::vector<std::string>{"Esc"} + Typed("XY") +
                     std::vector<std::string>{"Ctrl+F"},
                 "XYcdef"},
        EditCase{"ctrl+d beyond the longest line does nothing",
                 Typed("ab") + std::vector<std::string>{"Ctrl+D"}, "ab"},
        EditCase{"control characters ignored",
                 Typed("a") + std::vector<std::string>{"Ctrl+Z", "Tab", "Ctrl+B", "Num:127"} +
                     Typed("b"),
                 std::string("a\x7f") + "b"},
        EditCase{"extended keys ignored",
                 Typed("a") + std::vector<std::string>{"Left", "F1", "Alt+X", "Del", "PgDn"} +
                     Typed("b"),
                 "ab"},
        EditCase{"empty line", {}, ""}),
    [](const auto& p) {
      std::string n = p.param.what;
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

TEST(LineEditing, StopsAt126Characters) {
  std::vector<std::pair<long, std::string>> keys;
  for (int i = 0; i < 127; ++i)
    keys.push_back({0, std::string(1, static_cast<char>('a' + i % 26))});
  keys.push_back({0, "Enter"});
  Replay(Script(std::nullopt, 0, keys));
  ASSERT_EQ(Scope.FileName.length, 126);
  EXPECT_EQ(Scope.FileName.chars[125], static_cast<char>('a' + 125 % 26));
}

TEST(LineEditing, EraseAcrossTheWrapMovesBackALine) {
  // The prompt takes 54 columns; of 30 characters, 4 wrap onto line 12.
  std::vector<std::pair<long, std::string>> keys;
  for (int i = 0; i < 30; ++i) keys.push_back({0, "x"});
  for (int i = 0; i < 5; ++i) keys.push_back({0, "Backspace"});
  Replay(Script(std::nullopt, 0, keys));
  EXPECT_EQ(
      platform::Text.Line(10),
      std::string("Enter a FILENAME, including extension (ie FENRO.VOC) >") + std::string(25, 'x'));
  EXPECT_EQ(platform::Text.Line(11), "");
  EXPECT_EQ(platform::Text.row, 10);
  EXPECT_EQ(platform::Text.col, 79);
}

TEST(Startup, BreakAtThePromptEndsWith255AndCaret) {
  auto o = Replay(Script(std::nullopt, 0, {{0, "a"}, {0, "Ctrl+Break"}, {0, "b"}}));
  EXPECT_EQ(o.result.ended, "break");
  EXPECT_EQ(o.result.status, 255);
  EXPECT_EQ(platform::Text.Line(10), "Enter a FILENAME, including extension (ie FENRO.VOC) >a^C");
  EXPECT_EQ(platform::Text.row, 11);
  EXPECT_EQ(o.out, "");  // no report
}

TEST(Startup, RunningOutOfKeysAtThePromptEndsWaiting) {
  auto o = Replay(Script(std::nullopt, 10, {{0, "a"}}));
  EXPECT_EQ(o.result.ended, "waiting");
  EXPECT_EQ(o.result.status, 0);
  EXPECT_EQ(o.result.passes, 0);
}

}  // namespace
