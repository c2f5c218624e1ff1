#include "platform/sound/sound_shaper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace platform {
namespace {

TEST(SoundRampStep, AFewMillisecondsFromRestToEitherEnd) {
  struct Case {
    int rate;
    int step;
  };
  for (const Case c : {Case{2000, 16}, Case{8000, 4}, Case{11025, 3}, Case{44100, 1},
                       Case{64000, 1}, Case{100, 128}}) {
    EXPECT_EQ(SoundRampStep(c.rate), c.step) << c.rate;
    // From the rest level to 0 within the ramp's time, plus the step onto the target.
    EXPECT_LE((128 + c.step - 1) / c.step, std::max(1, c.rate * kSoundRampMs / 1000)) << c.rate;
  }
}

TEST(SoundShaper, TheFirstSampleIsReachedOverARampFromRest) {
  SoundShaper shaper(8000);
  std::vector<uint8_t> out;
  shaper.Data(255, out);
  ASSERT_EQ(out.size(), 32u);  // 132, 136 .. 252, then the sample itself
  EXPECT_EQ(out.front(), 132);
  EXPECT_EQ(out[30], 252);
  EXPECT_EQ(out.back(), 255);
}

TEST(SoundShaper, DataFollowingDataIsPlayedAsItIs) {
  SoundShaper shaper(8000);
  std::vector<uint8_t> out;
  shaper.Data(130, out);  // within a step of the rest level: no ramp
  ASSERT_EQ(out, std::vector<uint8_t>{130});
  for (uint8_t v : {0, 255, 26, 128, 7}) shaper.Data(v, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{130, 0, 255, 26, 128, 7}));
}

TEST(SoundShaper, SilenceRampsDownThenRests) {
  SoundShaper shaper(8000);
  std::vector<uint8_t> out;
  shaper.Data(131, out);
  shaper.Data(30, out);  // off the grid: the first step down is shorter
  out.clear();
  shaper.Silence(40, out);
  EXPECT_EQ(out[0], 32);
  EXPECT_EQ(out[1], 36);
  EXPECT_EQ(out[24], 128);  // (128 - 32) / 4 steps after the first
  for (size_t i = 24; i < out.size(); ++i) EXPECT_EQ(out[i], 128) << i;
  EXPECT_TRUE(shaper.resting());
}

TEST(SoundShaper, DataInTheMiddleOfARampDownRampsBackFromWhereItIs) {
  SoundShaper shaper(2000);  // steps of 16
  std::vector<uint8_t> out;
  shaper.Data(128, out);
  shaper.Data(250, out);
  out.clear();
  shaper.Silence(2, out);  // 240, 224
  shaper.Data(250, out);   // 240, then 250
  EXPECT_EQ(out, (std::vector<uint8_t>{240, 224, 240, 250}));
  EXPECT_FALSE(shaper.resting());
}

TEST(SoundShaper, StepTellsWhetherTheSampleWasTaken) {
  SoundShaper shaper(2000);
  EXPECT_EQ(shaper.Step(100).value, 112);
  EXPECT_TRUE(shaper.Step(100).took);  // 100 itself: within a step of 112
  EXPECT_EQ(shaper.level(), 100);
  const SoundShaper::Out o = shaper.Step(SoundShaper::kSilent);
  EXPECT_TRUE(o.took);
  EXPECT_EQ(o.value, 112);
}

// Any mix of data and silence: the data comes out whole and in order, and every sample that is
// not the data's moves at most a step from the one before.
TEST(SoundShaper, DataIsExactAndEverythingElseMovesByRamps) {
  for (int rate : {2000, 8000, 64000}) {
    SoundShaper shaper(rate);
    std::mt19937 random(rate);
    std::vector<uint8_t> data;
    int previous = kSoundRest;
    for (int i = 0; i < 20000; ++i) {
      const bool silence = random() % 8 == 0;
      const int next = silence ? SoundShaper::kSilent : static_cast<int>(random() % 256);
      for (;;) {
        const SoundShaper::Out o = shaper.Step(next);
        const bool data_sample = !silence && o.took;
        if (data_sample) {
          data.push_back(o.value);
          EXPECT_EQ(o.value, next);
        } else {
          ASSERT_LE(std::abs(o.value - previous), shaper.step()) << rate << " at " << i;
        }
        previous = o.value;
        if (o.took) break;
      }
      if (!silence) {
        EXPECT_EQ(data.back(), next);
      }
    }
  }
}

}  // namespace
}  // namespace platform
