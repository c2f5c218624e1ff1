// The drift of stereo mode: its fixed random sequence, its turns, and when it stands still.
#include "app/drift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/program/replay_fixture.h"

using namespace testing_support;

namespace {

// Setting the seed starts the sequence anew. The ten values pin the generator: a change to it
// would also move the limits tested below.
TEST(Drift, RandomBelowGivesItsFixedSequence) {
  RandomSeed = 0;
  std::vector<int> got;
  for (int i = 0; i < 10; ++i) got.push_back(RandomBelow(255));
  EXPECT_EQ(got, (std::vector<int>{0, 16, 74, 16, 36, 157, 230, 148, 170, 101}));
}

struct DriftPoint {
  long passes;
  int drift, dir, high, low;
};

class DriftExample : public ::testing::TestWithParam<DriftPoint> {};

TEST_P(DriftExample, StateAfterPasses) {
  TempFile f(std::string(200, '\x10'));
  Replay(Script(f.path(), GetParam().passes));
  EXPECT_EQ(Scope.Drift, GetParam().drift);
  EXPECT_EQ(Scope.DriftDir, GetParam().dir);
  EXPECT_EQ(Scope.DriftHigh, GetParam().high);
  EXPECT_EQ(Scope.DriftLow, GetParam().low);
}

// Drift climbs by 3 a pass, so 85 passes reach 3 * 85 = 255. Pass 86 turns the direction, keeps
// 255 and sets new limits; pass 87 turns it again with the limits unchanged.
INSTANTIATE_TEST_SUITE_P(FromStart, DriftExample,
                         ::testing::Values(DriftPoint{1, 3, 1, 255, 0},
                                           DriftPoint{85, 255, 1, 255, 0},
                                           DriftPoint{86, 255, -1, 190, 16},
                                           DriftPoint{87, 255, 1, 190, 16}));

TEST(Drift, StandsStillInMonoAndWithTheTopPanelOff) {
  TempFile f(std::string(500, '\x10'));
  // A run of 10 passes and one of 300 must end with the same drift and seed: while the drift
  // stands still, no random number is drawn either.
  for (const char* key : {"m", "t"}) {
    auto o = Replay(Script(f.path(), 10, {{1, key}}));
    int drift = Scope.Drift;
    uint32_t seed = RandomSeed;
    o = Replay(Script(f.path(), 300, {{1, key}}));
    EXPECT_EQ(Scope.Drift, drift) << key;
    EXPECT_EQ(RandomSeed, seed) << key;
  }
}

TEST(Drift, SameFileSameKeysSameDrift) {
  TempFile f(std::string(3000, '\x50'));
  // The seed is compared too, since a different number of random draws could still leave the other
  // four values equal.
  auto run = [&] {
    Replay(Script(f.path(), 2000, {{300, "m"}, {700, "m"}, {1200, "t"}, {1300, "t"}}));
    return std::vector<long>{Scope.Drift, Scope.DriftDir, Scope.DriftHigh, Scope.DriftLow,
                             static_cast<long>(RandomSeed)};
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
