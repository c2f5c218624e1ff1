#include "platform/sound/take_meter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int64_t kUs = 1000;
constexpr int64_t kMsNs = 1000 * kUs;

struct Case {
  const char* what;
  std::vector<std::pair<int64_t, int>> calls;  // (begins at, samples)
  int largest;
};

TEST(TakeMeter, ACycleIsTheCallsThatComeBackToBack) {
  const std::vector<Case> cases = {
      {"none yet", {}, 0},
      {"a call a cycle (PulseAudio, SDL's own drivers)",
       {{0, 128}, {16 * kMsNs, 128}, {32 * kMsNs, 128}},
       128},
      {"two calls a cycle, 35 us apart (PipeWire's pulse layer at a quantum of two buffers)",
       {{0, 128}, {35 * kUs, 128}, {32 * kMsNs, 128}, {32 * kMsNs + 35 * kUs, 128}},
       256},
      {"the largest cycle stays, though later ones are smaller",
       {{0, 128}, {10 * kUs, 128}, {20 * kUs, 128}, {16 * kMsNs, 128}},
       384},
      {"calls a cycle's gap apart are not joined, however many",
       {{0, 64}, {2 * kMsNs, 64}, {4 * kMsNs, 64}, {6 * kMsNs, 64}},
       64},
      {"just under the gap that parts cycles", {{0, 100}, {TakeMeter::kSameCycleNs - 1, 100}}, 200},
      {"the gap that parts cycles", {{0, 100}, {TakeMeter::kSameCycleNs, 100}}, 100},
  };
  for (const Case& c : cases) {
    TakeMeter meter;
    for (const auto& [at, samples] : c.calls) meter.Took(samples, at);
    EXPECT_EQ(meter.largest(), c.largest) << c.what;
  }
}

}  // namespace
}  // namespace platform
