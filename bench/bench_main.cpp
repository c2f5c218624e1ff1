// The benchmarks of lumatrel: the whole program on the headless host, the drawing floor, the
// drawing primitives. Run by scripts/run-bench.sh, which makes the recording.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/floor_check.h"
#include "bench/program_bench.h"
#include "bench/recording.h"
#include "bench/summary.h"

namespace {

// Takes "FLAG=VALUE" out of the arguments; `fallback` when it is not there.
std::string TakeArgument(int* argc, char** argv, const char* flag, std::string fallback) {
  size_t length = std::strlen(flag);
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], flag, length) == 0 && argv[i][length] == '=') {
      fallback = argv[i] + length + 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  return fallback;
}

// The cores this process may use, as nproc counts them.
int CoreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// One core for the whole run: moved to another, the program would find the screen's cache lines
// cold there, and the floor might not.
void StayOnThisCore() {
  int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  sched_setaffinity(0, sizeof one, &one);
}

}  // namespace

int main(int argc, char** argv) {
  std::string summary_path = TakeArgument(&argc, argv, "--summary", "");
  int pairs = std::atoi(TakeArgument(&argc, argv, "--program_pairs", "10").c_str());
  if (!bench::TakeRecordingArgument(&argc, argv)) return 2;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  // A floor that drew something else would make every ratio meaningless.
  constexpr long kCheckPasses = 20000;
  std::string mismatch = bench::FloorMismatch(kCheckPasses);
  if (!mismatch.empty()) {
    std::fprintf(stderr, "the drawing floor does not draw what the program draws: %s\n",
                 mismatch.c_str());
    return 1;
  }
  std::printf(
      "floor check: the same drawing operations and the same screen as the program over "
      "%ld passes\n",
      kCheckPasses);

  int cores = CoreCount();
  StayOnThisCore();
  bench::RegisterProgramBenchmarks(pairs > 0 ? pairs : 1);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintSummary(reporter.Collected(), cores, summary_path);
  benchmark::Shutdown();
  return 0;
}
