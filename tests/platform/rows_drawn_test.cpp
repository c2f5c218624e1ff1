// The rows each drawing operation marks as drawn (in bands of rows): a host looks only at the
// marked rows, so every row whose pixels change must be marked; and the marks stay tight, to the
// bands the operation writes in, so a host has little to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/console/crt.h"
#include "platform/console/text_screen.h"
#include "platform/graph/framebuffer.h"
#include "platform/graph/graph.h"
#include "platform/host.h"
#include "tests/support/null_host.h"

namespace platform {
namespace {

using OpenHost = NullHost;

using Rows = std::array<uint8_t, kScreenHeight>;

// The rows of every band that holds one of the rows first..last.
Rows BandsOf(int first, int last) {
  Rows r{};
  for (int y = 0; y < kScreenHeight; ++y) {
    // Integer division gives each row its band number, so a range is widened to whole bands: with
    // bands of 8 rows, rows 20 to 50 would give rows 16 to 55. The test on first and last comes
    // before it, so an empty range such as 1, 0 marks nothing.
    r[y] = first <= last && y / kBandRows >= first / kBandRows && y / kBandRows <= last / kBandRows;
  }
  return r;
}

// Copies the marks as 0 or 1 per row, the same form BandsOf gives, so the two can be compared.
Rows Marked() {
  Rows r{};
  for (int y = 0; y < kScreenHeight; ++y) r[y] = Screen.RowMarked(y);
  return r;
}

// Turns a set of rows into text made of its runs: rows 16 to 23 and row 40 give "16-23,40". Equal
// sets give equal text, so comparing the texts compares the rows, and a failure shows ranges
// instead of 480 flags.
std::string Describe(const Rows& rows) {
  std::string out;
  for (int y = 0; y < kScreenHeight; ++y) {
    // Only a marked row with no marked row above it starts a run; the rest of the run is covered
    // by its end.
    if (!rows[y] || (y > 0 && rows[y - 1])) continue;
    int end = y;
    while (end + 1 < kScreenHeight && rows[end + 1]) ++end;
    out +=
        (out.empty() ? "" : ",") + std::to_string(y) + (end > y ? "-" + std::to_string(end) : "");
  }
  return out.empty() ? "none" : out;
}

class RowsDrawnTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGraphics();
    ResetConsole();
    Text.Clear();
    InstallHost(&host_);
    int16_t driver = 9, mode = 2;
    InitGraph(driver, mode, "");
    // InitGraph marks the whole screen, so without this every test would start with all rows
    // marked.
    Screen.ClearMarks();
  }
  // The host is a member of the fixture and was installed by its address, so it is taken out
  // before the fixture is destroyed.
  void TearDown() override { InstallHost(nullptr); }

  OpenHost host_;
};

TEST_F(RowsDrawnTest, StartingGraphicsMarksTheWholeScreen) {
  int16_t driver = 9, mode = 2;
  InitGraph(driver, mode, "");
  EXPECT_EQ(Describe(Marked()), "0-479");
}

struct OpCase {
  const char* name;
  std::function<void()> draw;
  int first,
      last;  // the rows written: their bands must be marked, no others; first > last for none
};

// GoogleTest finds this by its name and parameter type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const OpCase& c, std::ostream* os) {
  *os << c.name;
}

class MarksExactly : public RowsDrawnTest, public testing::WithParamInterface<OpCase> {};

TEST_P(MarksExactly, TheRowsItWrites) {
  GetParam().draw();
  // Compares both ways: a missing band fails, and so does a band marked without need.
  EXPECT_EQ(Describe(Marked()), Describe(BandsOf(GetParam().first, GetParam().last)));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, MarksExactly,
    testing::Values(OpCase{"pixel", [] { PutPixel(5, 17, 3); }, 17, 17},
                    OpCase{"pixel_left_of_screen", [] { PutPixel(-1, 17, 3); }, 1, 0},
                    OpCase{"pixel_below_screen", [] { PutPixel(5, 480, 3); }, 1, 0},
                    OpCase{"line_down", [] { Line(10, 20, 30, 50); }, 20, 50},
                    OpCase{"line_up", [] { Line(30, 50, 10, 20); }, 20, 50},
                    OpCase{"line_flat", [] { Line(0, 479, 639, 479); }, 479, 479},
                    OpCase{"line_steep", [] { Line(300, 0, 301, 479); }, 0, 479},
                    OpCase{"line_from_above", [] { Line(10, -40, 10, 30); }, 0, 30},
                    OpCase{"line_into_the_bottom", [] { Line(100, 470, 100, 600); }, 470, 479},
                    OpCase{"line_beside_screen", [] { Line(-20, 10, -5, 90); }, 1, 0},
                    OpCase{"line_crossing_a_corner", [] { Line(-5, 5, 5, -5); }, 0, 0},
                    OpCase{"bar", [] { Bar(35, 200, 605, 450); }, 200, 450},
                    OpCase{"bar_reversed", [] { Bar(605, 450, 35, 200); }, 200, 450},
                    OpCase{"bar_clipped", [] { Bar(-5, -5, 10, 3); }, 0, 3},
                    OpCase{"bar_off_screen", [] { Bar(700, 10, 800, 20); }, 1, 0},
                    OpCase{"flood_inside_a_box",
                           [] {
                             SetColor(15);
                             Line(100, 100, 200, 100);
                             Line(200, 100, 200, 150);
                             Line(200, 150, 100, 150);
                             Line(100, 150, 100, 100);
                             // The outline has marked rows 100 to 150 by now; clearing leaves only
                             // the marks of the fill, which stays inside it on rows 101 to 149.
                             Screen.ClearMarks();
                             SetFillStyle(1, 4);
                             FloodFill(150, 120, 15);
                           },
                           101, 149}),
    [](const auto& p) { return std::string(p.param.name); });

// The property every host relies on: after any mix of operations, each row whose pixels differ
// from before is marked.
TEST_F(RowsDrawnTest, EveryChangedRowIsMarked) {
  std::mt19937 rng(19);
  // Reaches 50 past both edges, so for a width of 640 it gives -50 to 690, and clipped or wholly
  // hidden shapes come up too.
  auto coord = [&](int size) { return std::uniform_int_distribution<int>(-50, size + 50)(rng); };
  for (int round = 0; round < 400; ++round) {
    // The pixels are never cleared between rounds, so each round is judged against a copy of what
    // the earlier ones left.
    const Framebuffer before = Screen;
    Screen.ClearMarks();
    const int ops = 1 + round % 4;
    for (int i = 0; i < ops; ++i) {
      SetColor(static_cast<int>(rng() % 16));
      switch (rng() % 5) {
        case 0:
          PutPixel(coord(kScreenWidth), coord(kScreenHeight), static_cast<int>(rng() % 16));
          break;
        case 1:
          Line(coord(kScreenWidth), coord(kScreenHeight), coord(kScreenWidth),
               coord(kScreenHeight));
          break;
        case 2:
          SetFillStyle(static_cast<int>(rng() % 2), static_cast<int>(rng() % 16));
          Bar(coord(kScreenWidth), coord(kScreenHeight), coord(kScreenWidth), coord(kScreenHeight));
          break;
        case 3:
          SetFillStyle(1, static_cast<int>(rng() % 16));
          FloodFill(coord(kScreenWidth), coord(kScreenHeight), static_cast<int>(rng() % 16));
          break;
        default:
          SetTextStyle(1 + static_cast<int>(rng() % 2), 0, 1 + static_cast<int>(rng() % 4));
          OutTextXY(coord(kScreenWidth), coord(kScreenHeight), "Lumatrel 0.5");
          break;
      }
    }
    for (int y = 0; y < kScreenHeight; ++y) {
      const bool changed = !std::equal(before.pixels.begin() + y * kScreenWidth,
                                       before.pixels.begin() + (y + 1) * kScreenWidth,
                                       Screen.pixels.begin() + y * kScreenWidth);
      // Checked one way only: a marked row may be unchanged, as when a shape is drawn in the
      // colour already there.
      ASSERT_TRUE(!changed || Screen.RowMarked(y))
          << "round " << round << ": row " << y << " changed but is not marked";
    }
  }
}

// A fill leaves alone the bands it finds as a fill of the same colour left them, nothing drawn
// in since: after any mix of operations and panel-like fills, the screen is the screen that
// fills of every row give. Each fill is also told apart: one that wrote marks its bands.
TEST_F(RowsDrawnTest, FillsThatSkipRowsLeaveTheSamePixels) {
  struct Rect {
    int x1, y1, x2, y2;
  };
  const Rect rects[] = {{35, 200, 605, 450}, {35, 5, 315, 190}, {40, 210, 600, 440},
                        {0, 0, 639, 479},    {30, 3, 320, 195}, {35, 200, 605, 203}};
  // Plays one fixed sequence of operations, adds a hash of the screen after each to sums, and
  // returns how many bars marked fewer bands than they cover. The random numbers drawn must not
  // depend on fill_every_row, or the two runs would no longer draw the same things.
  auto run = [&](bool fill_every_row, std::vector<uint64_t>& sums) {
    ResetGraphics();
    int16_t driver = 9, mode = 2;
    InitGraph(driver, mode, "");
    std::mt19937 rng(7);
    auto coord = [&](int size) { return std::uniform_int_distribution<int>(-20, size + 20)(rng); };
    int skipped = 0;
    for (int op = 0; op < 3000; ++op) {
      SetColor(static_cast<int>(rng() % 16));
      switch (rng() % 6) {
        // Values 3 to 5 fall to the default case, so about half the operations are bars.
        case 0:
          PutPixel(coord(kScreenWidth), coord(kScreenHeight), static_cast<int>(rng() % 16));
          break;
        case 1:
          Line(coord(kScreenWidth), coord(kScreenHeight), coord(kScreenWidth),
               coord(kScreenHeight));
          break;
        case 2:
          SetTextStyle(2, 0, 4);
          OutTextXY(coord(kScreenWidth), coord(kScreenHeight), "5");
          break;
        default: {
          const Rect& r = rects[rng() % std::size(rects)];
          // Few styles and colours, mostly 1 and 0, so that a bar often meets its own earlier
          // fill.
          SetFillStyle(rng() % 8 == 0 ? 0 : 1, rng() % 4 == 0 ? 4 : 0);
          // Marking every row makes each band count as drawn in, so Bar has to write them all.
          // ClearMarks must follow, in both runs, so that the marks compared below are this bar's
          // alone.
          if (fill_every_row) Screen.MarkAll();
          Screen.ClearMarks();
          Bar(r.x1, r.y1, r.x2, r.y2);
          skipped += Describe(Marked()) != Describe(BandsOf(r.y1, r.y2));
          break;
        }
      }
      // One 64-bit hash stands for a screen of 307,200 pixels, as keeping 3000 screens would take
      // some 900 MB. The multiplication wraps, which is well defined for unsigned numbers.
      uint64_t sum = 1469598103934665603ull;
      for (uint8_t p : Screen.pixels) sum = (sum ^ p) * 1099511628211ull;
      sums.push_back(sum);
    }
    return skipped;
  };
  std::vector<uint64_t> every_row, skipping;
  EXPECT_EQ(run(true, every_row), 0);
  // Without enough skipped fills the two runs would do the same work, and their equality would
  // prove nothing.
  EXPECT_GT(run(false, skipping), 100) << "no fill found rows as a fill left them";
  for (size_t i = 0; i < every_row.size(); ++i) {
    ASSERT_EQ(skipping[i], every_row[i]) << "the screens differ after operation " << i;
  }
}

TEST_F(RowsDrawnTest, TextMarksTheRowsOfItsGlyphsOnly) {
  SetTextStyle(1, 0, 2);
  OutTextXY(50, 60, "Ag");
  // Starts as an empty range, 480 to -1, so if no pixel is found first stays above last and the
  // assertion below stops the test.
  int first = kScreenHeight, last = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The rows are taken from the pixels, not from the font's measures; this counts on the
      // screen being all 0 before the text.
      if (Screen.At(x, y) != 0) {
        first = std::min(first, y);
        last = std::max(last, y);
      }
    }
  }
  ASSERT_LE(first, last) << "the text drew nothing";
  EXPECT_EQ(Describe(Marked()), Describe(BandsOf(first, last)));
}

}  // namespace
}  // namespace platform
