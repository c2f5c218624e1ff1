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
