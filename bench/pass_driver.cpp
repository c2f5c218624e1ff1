// A fixed number of passes at the start settings, for callgrind: the instruction count of a run
// is repeatable, and two pass counts give the cost of one pass. "--floor" runs the drawing
// floor instead of the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/drawing_floor.h"
#include "bench/recording.h"
#include "bench/scenarios.h"

int main(int argc, char** argv) {
  bool floor = argc > 1 && std::strcmp(argv[1], "--floor") == 0;
  if (floor) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  if (!bench::TakeRecordingArgument(&argc, argv) || argc != 2) {
    std::fprintf(stderr, "usage: lumatrel-pass-driver [--floor] --recording=FILE PASSES\n");
    return 2;
  }
  long passes = std::strtol(argv[1], nullptr, 10);
  if (floor) {
    const std::vector<uint8_t>& samples = bench::RecordingBytes();
    if (static_cast<long>(samples.size()) < passes) return 1;
    bench::FloorCanvas canvas;
    bench::FloorPasses(samples.data(), passes, bench::StartSettings().floor, canvas.plain);
    std::printf("%ld floor passes\n", passes);
    return 0;
  }
  replay::Result result = replay::Run(bench::ProgramOptions(bench::StartSettings(), passes));
  std::printf("%ld passes, ended %s\n", result.passes, result.ended.c_str());
  return result.ended == "passes" && result.passes == passes ? 0 : 1;
}
