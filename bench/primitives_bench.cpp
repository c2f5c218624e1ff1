// The drawing operations alone, through the graphics services the program calls, beside the
// floor's plain versions of the same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/drawing_floor.h"
#include "display/screen_layout.h"
#include "platform/graph/framebuffer.h"
#include "platform/graph/graph.h"
#include "platform/hosts/headless/headless_host.h"

namespace {

// Graphics on over a host of this file's own: the program runs in between install and drop theirs.
void StartGraphics() {
  static platform::HeadlessHost host({}, -1, true);
  platform::InstallHost(&host);
  platform::ResetGraphics();
  int16_t driver = 9, mode = 2;
  InitGraph(driver, mode, "");
}

// Lines of `length` pixels along their major axis, shallow or steep, each of its own slope and
// direction, as a trace's lines come: a loop whose branches follow one slope would be predicted
// perfectly, and no trace is like that.
struct LineShape {
  int dx, dy;
};
std::vector<LineShape> Shapes(int length, bool steep) {
  std::vector<LineShape> shapes(1024);
  uint32_t seed = 1;
  for (LineShape& s : shapes) {
    seed = seed * 134775813u + 1u;
    int minor = static_cast<int>((seed >> 16) % static_cast<uint32_t>(length));  // < length
    int sign = (seed >> 8) & 1 ? 1 : -1;
    s = steep ? LineShape{sign * minor, length} : LineShape{length, sign * minor};
  }
  return shapes;
}

void ReportPixels(benchmark::State& state, int per_item) {
  state.SetItemsProcessed(state.iterations());
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * per_item, benchmark::Counter::kIsRate);
}

// Draws shapes[i] (cycling) through `line`, somewhere on the screen where it fits.
template <class DrawLine>
void LineLoop(benchmark::State& state, bool steep, DrawLine line) {
  int length = static_cast<int>(state.range(0));
  std::vector<LineShape> shapes = Shapes(length, steep);
  size_t i = 0;
  for (auto _ : state) {
    const LineShape& s = shapes[i % shapes.size()];
    int x =
        length + static_cast<int>(i * 7 % static_cast<size_t>(platform::kScreenWidth - 2 * length));
    int y = length +
            static_cast<int>(i * 13 % static_cast<size_t>(platform::kScreenHeight - 2 * length));
    line(x, y, x + s.dx, y + s.dy);
    ++i;
  }
  ReportPixels(state, length + 1);
}

void BM_Line(benchmark::State& state, bool steep) {
  StartGraphics();
  SetColor(10);
  LineLoop(state, steep, [](int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); });
  benchmark::DoNotOptimize(platform::Screen.pixels.data());
}

void BM_FloorLine(benchmark::State& state, bool steep) {
  bench::FloorCanvas floor;
  LineLoop(state, steep, [&floor](int x1, int y1, int x2, int y2) {
    floor.plain.Line(x1, y1, x2, y2);
    benchmark::ClobberMemory();
  });
}

// Bars of w x h pixels from (x, y), the solid black of every panel clear; the panels' own
// places among them, since memset's speed depends on where a row starts. Every row counts as
// drawn in before each bar, so each fills all its rows.
void BM_Bar(benchmark::State& state) {
  StartGraphics();
  SetFillStyle(1, 0);
  int x = static_cast<int>(state.range(0)), y = static_cast<int>(state.range(1));
  int w = static_cast<int>(state.range(2)), h = static_cast<int>(state.range(3));
  for (auto _ : state) {
    platform::Screen.MarkAll();
    Bar(x, y, x + w - 1, y + h - 1);
  }
  benchmark::DoNotOptimize(platform::Screen.pixels.data());
  ReportPixels(state, w * h);
}

void BM_FloorBar(benchmark::State& state) {
  bench::FloorCanvas floor;
  bench::PlainCanvas& canvas = floor.plain;
  int x = static_cast<int>(state.range(0)), y = static_cast<int>(state.range(1));
  int w = static_cast<int>(state.range(2)), h = static_cast<int>(state.range(3));
  for (auto _ : state) {
    canvas.MarkAllDrawn();
    canvas.Bar(x, y, x + w - 1, y + h - 1);
    benchmark::ClobberMemory();
  }
  ReportPixels(state, w * h);
}

// The layout's first step: no pixel has the border colour, so the flood covers the screen.
void BM_FloodFillScreen(benchmark::State& state) {
  StartGraphics();
  SetFillStyle(1, 7);
  for (auto _ : state) FloodFill(0, 0, 11);
  benchmark::DoNotOptimize(platform::Screen.pixels.data());
  ReportPixels(state, platform::kScreenWidth * platform::kScreenHeight);
}

void BM_OutTextXYLegend(benchmark::State& state) {
  StartGraphics();
  SetTextStyle(2, 0, 4);
  SetColor(4);
  for (auto _ : state) OutTextXY(30, 460, kKeyLegend);
  benchmark::DoNotOptimize(platform::Screen.pixels.data());
  state.SetItemsProcessed(state.iterations());
}

// Up to 230: a steep line of that length fits twice over in 480 rows.
void LineLengths(benchmark::internal::Benchmark* b) {
  for (int length : {1, 11, 33, 100, 230}) b->Arg(length);
}

void BarSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"x", "y", "w", "h"});
  for (int side : {1, 8, 32, 128}) b->Args({35, 200, side, side});
  b->Args({35, 5, 281, 186});    // the top panel
  b->Args({35, 200, 571, 251});  // the bottom panel
  b->Args({0, 0, 640, 480});     // the screen
}

BENCHMARK_CAPTURE(BM_Line, shallow, false)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_FloorLine, shallow, false)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_Line, steep, true)->Apply(LineLengths);
BENCHMARK_CAPTURE(BM_FloorLine, steep, true)->Apply(LineLengths);
BENCHMARK(BM_Bar)->Apply(BarSizes);
BENCHMARK(BM_FloorBar)->Apply(BarSizes);
BENCHMARK(BM_FloodFillScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutTextXYLegend)->Unit(benchmark::kMicrosecond);

}  // namespace
