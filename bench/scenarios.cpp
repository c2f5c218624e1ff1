#include "bench/scenarios.h"

#include <cstdio>
#include <cstdlib>

#include "bench/recording.h"
#include "platform/keyboard/key_names.h"

namespace bench {

namespace {

// One key a pass from pass 1: the keyboard buffer holds 15, the loop handles one a pass.
std::vector<std::pair<long, std::string>> Repeated(const std::string& key, int times) {
  std::vector<std::pair<long, std::string>> keys;
  for (int i = 1; i <= times; ++i) keys.push_back({i, key});
  return keys;
}

}  // namespace

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> all = {
      {"start", {}, {49, true, true, true}},
      {"nodes22", Repeated("-", 49 - 22), {22, true, true, true}},
      {"nodes70", Repeated("+", 70 - 49), {70, true, true, true}},
      {"mono", {{1, "M"}}, {49, false, true, true}},
      {"bottom_off", {{1, "B"}}, {49, true, true, false}},
      {"top_off", {{1, "T"}}, {49, true, false, true}},
      {"both_off", {{1, "B"}, {1, "T"}}, {49, true, false, false}},
  };
  return all;
}

const Scenario& StartSettings() {
  return Scenarios().front();
}

replay::Options ProgramOptions(const Scenario& scenario, long passes) {
  replay::Options o;
  o.line = RecordingPath();
  o.passes = passes;
  o.record_ops = false;
  for (const auto& [pass, name] : scenario.keys) {
    auto event = platform::KeyByName(name);
    if (!event) {
      std::fprintf(stderr, "unknown key name %s\n", name.c_str());
      std::exit(2);
    }
    o.keys.push_back({pass, *event});
  }
  return o;
}

}  // namespace bench
