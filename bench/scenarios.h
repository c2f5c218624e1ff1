// The settings the whole program is measured at, each reached by keys typed from the start, and
// the same settings for the drawing floor.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/drawing_floor.h"
#include "tools/replay/replay.h"

namespace bench {

// Long enough that start-up and the keys vanish in the figure.
inline constexpr long kProgramPasses = 2'000'000;

struct Scenario {
  const char* name;
  std::vector<std::pair<long, std::string>> keys;  // {pass, KEY name}
  FloorSettings floor;
};

const std::vector<Scenario>& Scenarios();
const Scenario& StartSettings();

// The program over the recording, no ops log: the figure is the program's, not the tool's.
replay::Options ProgramOptions(const Scenario& scenario, long passes);

}  // namespace bench
