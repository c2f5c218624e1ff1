#include "platform/hosts/real/sound_feed.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using platform::kFilePace;
using platform::PaceControl;
using platform::SoundFeed;

// SDL's audio driver for the test: one that is not there, or SDL's dummy, which takes samples
// at the rate asked and plays them nowhere.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SoundFeed, WithoutADeviceTheTitleSaysSoAndThePaceStays) {
  AudioDriver none("no-such-driver");
  PaceControl pace;
  pace.Begin("VOICE.VOC", true, 0);
  SoundFeed sound;
  EXPECT_FALSE(sound.Start(pace));
  EXPECT_FALSE(sound.on());
  EXPECT_EQ(sound.note(), "no sound device");
  EXPECT_EQ(pace.pacer().pace(), kFilePace);
  // Said only while sound is wanted.
  sound.Toggle(pace);
  EXPECT_FALSE(sound.on());
  EXPECT_EQ(sound.note(), "");
  sound.Toggle(pace);
  EXPECT_EQ(sound.note(), "no sound device");
}

TEST(SoundFeed, PlayingTheDeviceSetsThePaceAndOffGivesItBack) {
  AudioDriver dummy("dummy");
  PaceControl pace;
  pace.Begin("VOICE.VOC", true, 0);
  SoundFeed sound;
  ASSERT_TRUE(sound.Start(pace));
  EXPECT_TRUE(sound.on());
  EXPECT_EQ(sound.note(), "sound on");
  EXPECT_EQ(pace.pacer().pace(), kFilePace);
  sound.Toggle(pace);
  EXPECT_FALSE(sound.on());
  EXPECT_EQ(sound.note(), "sound off");
  EXPECT_EQ(pace.pacer().pace(), kFilePace);
  sound.Toggle(pace);
  EXPECT_EQ(sound.note(), "sound on");
  sound.Close();
}

// Off, the device fades out and is then closed: waits need the feed only until then.
TEST(SoundFeed, OffTheDeviceIsClosedOnceItsFadingOutIsHeard) {
  AudioDriver dummy("dummy");
  PaceControl pace;
  pace.Begin("VOICE.VOC", true, 0);
  SoundFeed sound;
  ASSERT_TRUE(sound.Start(pace));
  for (int i = 0; i < 400; ++i) sound.SampleTaken(static_cast<uint8_t>(i), false);
  EXPECT_EQ(sound.IdleDeadlineNs(0), INT64_MAX);
  sound.Toggle(pace);
  EXPECT_LT(sound.IdleDeadlineNs(0), INT64_MAX);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sound.IdleDeadlineNs(0) != INT64_MAX && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sound.Idle();
  }
  EXPECT_EQ(sound.IdleDeadlineNs(0), INT64_MAX) << "the device was not closed";
  EXPECT_EQ(sound.note(), "sound off");
}

TEST(SoundFeed, AtFullPaceItPlaysAtTheLaddersTop) {
  AudioDriver dummy("dummy");
  PaceControl pace;
  pace.Begin("", false, 0);
  SoundFeed sound;
  ASSERT_TRUE(sound.Start(pace));
  EXPECT_EQ(pace.pacer().pace(), platform::TopRung());
  EXPECT_EQ(sound.note().rfind("sound on at ", 0), 0u) << sound.note();
  sound.Close();
}

}  // namespace
