#include "platform/hosts/real/sound_feed.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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
  EXPECT_EQ(sound.note(), "no sound: no audio device");
  EXPECT_EQ(pace.pacer().pace(), kFilePace);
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
  EXPECT_EQ(sound.note(), "");
  EXPECT_EQ(pace.pacer().pace(), kFilePace);
  sound.Close();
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
