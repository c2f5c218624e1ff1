// Which rows the window converts and sends: the changed rows of marked bands, merged into runs;
// and which OpenGL renderers count as a CPU rasteriser. No display needed.
#include "platform/hosts/real/changed_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/real/gpu_probe.h"

namespace platform {
namespace {

std::string Runs(const ChangedRows& c) {
  std::string out;
  for (int i = 0; i < c.count; ++i) {
    out += (i ? " " : "") + std::to_string(c.runs[i].first) + "-" + std::to_string(c.runs[i].end);
  }
  return out;
}

void Change(Framebuffer& fb, int y) {
  fb.Row(y)[y % kScreenWidth] ^= 5;
  fb.MarkRow(y);
}

TEST(ChangedRows, AdjacentRowsMergeIntoRunsAcrossBands) {
  Framebuffer shown;
  Framebuffer fb = shown;
  for (int y : {0, 1, 2, 7, 8, 9, 20, 22, 479}) Change(fb, y);
  ChangedRows c;
  TakeChangedRows(fb, shown, c);
  EXPECT_EQ(Runs(c), "0-3 7-10 20-21 22-23 479-480");
  EXPECT_EQ(c.rows, 9);
  EXPECT_EQ(shown.pixels, fb.pixels) << "the changed rows are now the rows shown";
  TakeChangedRows(fb, shown, c);
  EXPECT_EQ(c.count, 0) << "nothing changed since";
}

// Only the columns that changed are converted and sent: a run holds the changed columns of all
// its rows, the first and the last column of the screen included.
TEST(ChangedRows, ARunHoldsTheColumnsThatChangedInAnyOfItsRows) {
  struct Case {
    std::vector<std::pair<int, int>> changes;  // (x, y)
    std::string runs;
    int left, right;  // of the first run
  };
  for (const Case& c : std::vector<Case>{
           {{{5, 10}}, "10-11", 5, 6},
           {{{300, 10}, {40, 11}, {600, 12}}, "10-13", 40, 601},
           {{{0, 479}, {639, 479}}, "479-480", 0, 640},
           {{{100, 20}, {200, 20}}, "20-21", 100, 201},
       }) {
    Framebuffer shown;
    Framebuffer fb = shown;
    for (auto [x, y] : c.changes) {
      fb.Row(y)[x] = 9;
      fb.MarkRow(y);
    }
    ChangedRows changed;
    TakeChangedRows(fb, shown, changed);
    ASSERT_EQ(Runs(changed), c.runs);
    EXPECT_EQ(changed.runs[0].left, c.left) << c.runs;
    EXPECT_EQ(changed.runs[0].right, c.right) << c.runs;
  }
}

TEST(ChangedRows, MarkedRowsThatHoldWhatIsShownAreLeftOut) {
  Framebuffer shown;
  shown.Row(40)[3] = 9;
  Framebuffer fb = shown;
  fb.MarkAll();
  fb.Row(41)[3] = 9;
  ChangedRows c;
  TakeChangedRows(fb, shown, c);
  EXPECT_EQ(Runs(c), "41-42");
}

TEST(ChangedRows, RowsOfBandsNotMarkedAreNotLookedAt) {
  Framebuffer shown;
  Framebuffer fb = shown;
  fb.Row(100)[0] = 1;  // not marked
  Change(fb, 200);
  ChangedRows c;
  TakeChangedRows(fb, shown, c);
  EXPECT_EQ(Runs(c), "200-201");
  EXPECT_EQ(shown.At(0, 100), 0);
}

TEST(ChangedRows, EveryOtherRowIsTheMostRuns) {
  Framebuffer shown;
  Framebuffer fb = shown;
  for (int y = 0; y < kScreenHeight; y += 2) Change(fb, y);
  ChangedRows c;
  TakeChangedRows(fb, shown, c);
  EXPECT_EQ(c.count, kScreenHeight / 2);
  EXPECT_EQ(c.rows, kScreenHeight / 2);
}

// Each row takes every column; a row costs as many screen pixels as its run sends in vain, and
// one more rectangle costs run_cost.
TEST(ChangedRows, ARowFarFromTheRunAboveStartsARunOfItsOwn) {
  struct Case {
    std::vector<std::pair<int, int>> spans;  // (left, right) of rows 10, 11, ...
    int run_cost;
    std::string runs;
  };
  for (const Case& c : std::vector<Case>{
           // the trace's segment beside the X-Y dots: a box between them sends 1230 in vain
           {{{0, 10}, {600, 640}}, 256, "10-11 11-12"},
           {{{0, 10}, {600, 640}}, kJoinAlways, "10-12"},
           {{{0, 10}, {600, 640}}, 1230, "10-12"},
           {{{0, 10}, {600, 640}}, 1229, "10-11 11-12"},
           // a steep line: neighbouring rows overlap, one run
           {{{100, 200}, {110, 210}, {120, 220}}, 256, "10-13"},
           // rows of the same columns send nothing in vain: one run at any cost
           {{{100, 200}, {100, 200}, {100, 200}}, 0, "10-13"},
           // a shallow diagonal: each row on past the last
           {{{0, 100}, {100, 200}, {200, 300}}, 64, "10-11 11-12 12-13"},
       }) {
    Framebuffer shown;
    Framebuffer fb = shown;
    int y = 10;
    for (auto [left, right] : c.spans) {
      fb.Row(y)[left] = 9;
      fb.Row(y)[right - 1] = 9;
      fb.MarkRow(y++);
    }
    ChangedRows changed;
    TakeChangedRows(fb, shown, changed, c.run_cost);
    EXPECT_EQ(Runs(changed), c.runs) << "run cost " << c.run_cost;
  }
}

// Split or joined, the runs hold every changed pixel, and only once.
TEST(ChangedRows, RunsHoldEveryChangeWhateverTheyCost) {
  for (int run_cost : {0, 64, 256, kJoinAlways}) {
    Framebuffer shown;
    Framebuffer fb = shown;
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
      seed = seed * 1103515245 + 12345;
      const int x = static_cast<int>((seed >> 8) % kScreenWidth);
      const int y = static_cast<int>((seed >> 20) % kScreenHeight);
      fb.Row(y)[x] = static_cast<uint8_t>(1 + i % 15);
      fb.MarkRow(y);
    }
    const Framebuffer before = shown;
    ChangedRows changed;
    TakeChangedRows(fb, shown, changed, run_cost);
    std::vector<int> held(kScreenWidth * kScreenHeight, 0);
    for (int i = 0; i < changed.count; ++i) {
      const RowRun& r = changed.runs[i];
      if (i > 0) {
        EXPECT_LE(changed.runs[i - 1].end, r.first) << "runs in order, apart";
      }
      for (int yy = r.first; yy < r.end; ++yy) {
        for (int xx = r.left; xx < r.right; ++xx) ++held[yy * kScreenWidth + xx];
      }
    }
    for (int p = 0; p < kScreenWidth * kScreenHeight; ++p) {
      if (fb.pixels[p] != before.pixels[p]) {
        ASSERT_EQ(held[p], 1) << "pixel " << p % kScreenWidth << "," << p / kScreenWidth
                              << " at run cost " << run_cost;
      }
    }
  }
}

struct RendererCase {
  const char* gl_renderer;
  bool software;
};

class GlRendererKind : public testing::TestWithParam<RendererCase> {};

TEST_P(GlRendererKind, CpuRasterisersAreSoftware) {
  EXPECT_EQ(SoftwareGlRenderer(GetParam().gl_renderer), GetParam().software)
      << GetParam().gl_renderer;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, GlRendererKind,
    testing::Values(RendererCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                    RendererCase{"softpipe", true}, RendererCase{"Software Rasterizer", true},
                    RendererCase{"Mesa X11 swrast", true}, RendererCase{"Google SwiftShader", true},
                    RendererCase{"D3D12 (Microsoft Basic Render Driver)", true},
                    RendererCase{"", true}, RendererCase{"   ", true},
                    RendererCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                    RendererCase{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
                    RendererCase{"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
                    RendererCase{"virgl", false}));

}  // namespace
}  // namespace platform
