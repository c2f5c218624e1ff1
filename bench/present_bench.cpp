// Presenting frames of a voice recording in the real window on $DISPLAY, at the size the desktop
// gives it: only the changed rows (the window's path) beside the whole window every frame (the
// path before dirty rows). Real time: SDL waits for the X server to take each frame.
// Frames: the program headless over the recording, one frame every 133 passes (8000 samples/s at
// 60 frames/s); each frame marks the bands of rows that differ from the frame before, the least
// the drawing marks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/recording.h"
#include "bench/scenarios.h"
#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/sdl_window.h"

namespace {

constexpr long kPassesPerFrame = 133;
constexpr int kFrames = 90;
constexpr long kFirstPass = 3000;  // past the start-up pictures

const std::vector<platform::Framebuffer>& VoiceFrames() {
  static const std::vector<platform::Framebuffer> frames = [] {
    std::vector<platform::Framebuffer> out;
    for (int k = 0; k <= kFrames; ++k) {
      replay::Run(bench::ProgramOptions(bench::StartSettings(), kFirstPass + k * kPassesPerFrame));
      platform::Framebuffer frame;
      frame.pixels = platform::Screen.pixels;
      if (!out.empty()) {
        for (int y = 0; y < platform::kScreenHeight; ++y) {
          const auto* a = frame.pixels.data() + y * platform::kScreenWidth;
          const auto* b = out.back().pixels.data() + y * platform::kScreenWidth;
          if (!std::equal(a, a + platform::kScreenWidth, b)) frame.MarkRow(y);
        }
      } else {
        frame.MarkAll();
      }
      out.push_back(frame);
    }
    return out;
  }();
  return frames;
}

platform::SdlWindow& Window() {
  static platform::SdlWindow window;
  if (!window.IsOpen() && !window.Open()) std::fprintf(stderr, "no window: %s\n", SDL_GetError());
  return window;
}

void Present(benchmark::State& state, bool whole) {
  const auto& frames = VoiceFrames();
  platform::SdlWindow& window = Window();
  if (!window.IsOpen()) {
    state.SkipWithError("no display");
    return;
  }
  window.Present(frames[0]);
  size_t i = 1;
  long rows = 0;
  for (auto _ : state) {
    window.Present(frames[i]);
    if (whole) window.Redraw();
    rows += window.last_present().rows;
    window.Pump(0, nullptr, nullptr);
    i = i + 1 < frames.size() ? i + 1 : 1;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window.sdl_window(), &w, &h);
  state.counters["window_w"] = w;
  state.counters["window_h"] = h;
  state.counters["rows_per_present"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
  state.SetLabel(window.path() == platform::PresentPath::kTexture ? "texture" : "surface");
}

void BM_PresentChangedRows(benchmark::State& state) {
  Present(state, false);
}
void BM_PresentWholeWindow(benchmark::State& state) {
  Present(state, true);
}
BENCHMARK(BM_PresentChangedRows)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWholeWindow)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::TakeRecordingArgument(&argc, argv)) return 2;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Window().Close();
  return 0;
}
