// The render's speed: a minute of the voice recording at 8000 samples/s rendered at 60 fps and
// 1280x960 into each container (lumatrel --render OUT.mp4 --seconds 60 FILE: H.264 and AAC, the
// same in .mov, VP9 and Opus in .webm, FFV1 and FLAC in .mkv), in real seconds. The targets:
// .mp4 and .mkv at most 10 s, six times real time or better.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "bench/recording.h"
#include "platform/hosts/render/render_run.h"
#include "platform/reset.h"

namespace {

void BM_RenderMinute(benchmark::State& state, const char* ending) {
  char dir[] = "/tmp/lumatrel-render-bench.XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  platform::RenderSettings settings;
  settings.out = std::string(dir) + "/minute" + ending;
  settings.seconds = 60;
  settings.file = bench::RecordingPath();
  int status = 0;
  for (auto _ : state) {
    ResetProgram();
    platform::ResetPlatform();
    status = platform::RenderProgram(settings, LumatrelMain);
  }
  if (status != 0) state.SkipWithError("the render failed");
  std::remove(settings.out.c_str());
  rmdir(dir);
  state.counters["frames"] = 60.0 * settings.fps;
}
BENCHMARK_CAPTURE(BM_RenderMinute, mp4, ".mp4")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RenderMinute, mov, ".mov")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RenderMinute, webm, ".webm")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RenderMinute, mkv, ".mkv")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::TakeRecordingArgument(&argc, argv)) return 2;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
