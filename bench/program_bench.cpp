#include "bench/program_bench.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/drawing_floor.h"
#include "bench/recording.h"
#include "bench/scenarios.h"

namespace bench {

namespace {

// The thread's own CPU time: a moment when another process has the core does not count.
double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One iteration is a pair: one whole program run (start-up, the scripted keys, then the passes)
// and one floor run over the same samples, back to back, in alternating order. The ratio of a
// pair is measured at one moment of the machine, so a busy or slow moment falls on both sides.
void ProgramAndFloor(benchmark::State& state, const Scenario* scenario) {
  const std::vector<uint8_t>& samples = RecordingBytes();
  if (static_cast<long>(samples.size()) < kProgramPasses) {
    state.SkipWithError("the recording is shorter than a run");
    return;
  }
  const replay::Options options = ProgramOptions(*scenario, kProgramPasses);
  FloorCanvas canvas;
  std::vector<double> program_rates, floor_rates, ratios;
  bool program_first = true;
  for (auto _ : state) {
    double program = 0, floor = 0;
    for (int half = 0; half < 2; ++half) {
      double start = ThreadSeconds();
      if ((half == 0) == program_first) {
        replay::Result result = replay::Run(options);
        if (result.ended != "passes" || result.passes != kProgramPasses) {
          state.SkipWithError(("the run ended early: " + result.ended).c_str());
          return;
        }
        program = static_cast<double>(kProgramPasses) / (ThreadSeconds() - start);
      } else {
        FloorPasses(samples.data(), kProgramPasses, scenario->floor, canvas.plain);
        benchmark::ClobberMemory();
        floor = static_cast<double>(kProgramPasses) / (ThreadSeconds() - start);
      }
    }
    program_first = !program_first;
    program_rates.push_back(program);
    floor_rates.push_back(floor);
    ratios.push_back(program / floor);
  }
  benchmark::DoNotOptimize(canvas.plain.pixels);
  state.counters["program_passes_per_s"] = Median(program_rates);
  state.counters["floor_passes_per_s"] = Median(floor_rates);
  state.counters["program_over_floor"] = Median(ratios);
  state.counters["lowest_ratio"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["highest_ratio"] = *std::max_element(ratios.begin(), ratios.end());
}

}  // namespace

void RegisterProgramBenchmarks(int pairs) {
  for (const Scenario& s : Scenarios()) {
    benchmark::RegisterBenchmark((std::string("ProgramAndFloor/") + s.name).c_str(),
                                 ProgramAndFloor, &s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(&s == &StartSettings() ? 2 * pairs : pairs)  // the judged one
        ->Repetitions(1);
  }
}

}  // namespace bench
