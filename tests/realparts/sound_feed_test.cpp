#include "platform/hosts/real/sound_feed.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using platform::kFilePace;
using platform::PaceControl;
using platform::SoundFeed;

// A sound feed over SDL's audio driver `driver` (one that is not there, or SDL's dummy, which
// takes samples at the rate asked and plays them nowhere), its samples from a regular file, or
// from a pipe (at full pace).
class Feed {
 public:
  explicit Feed(const char* driver, bool regular = true) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    pace.Begin(regular ? "VOICE.VOC" : "", regular, 0);
  }
  ~Feed() {
    sound.Close();
    unsetenv("SDL_AUDIODRIVER");
  }
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;

  // F12, then what the feed says: whether it plays, and the title's note.
  std::string Toggle() {
    sound.Toggle(pace);
    return std::string(sound.on() ? "playing: " : "silent: ") + sound.note();
  }

  PaceControl pace;
  SoundFeed sound;
};

TEST(SoundFeed, WithoutADeviceTheTitleSaysSoWhileSoundIsWantedAndThePaceStays) {
  Feed f("no-such-driver");
  EXPECT_EQ(f.Toggle(), "silent: no sound device");
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  EXPECT_EQ(f.Toggle(), "silent: ");
  EXPECT_EQ(f.Toggle(), "silent: no sound device");
}

TEST(SoundFeed, PlayingTheDeviceKeepsThePaceAndOffSaysSo) {
  Feed f("dummy");
  EXPECT_EQ(f.Toggle(), "playing: sound on");
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  EXPECT_EQ(f.Toggle(), "silent: sound off");
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  EXPECT_EQ(f.Toggle(), "playing: sound on");
}

// Off, the device fades out and is then closed: waits need the feed only until then.
TEST(SoundFeed, OffTheDeviceIsClosedOnceItsFadingOutIsHeard) {
  Feed f("dummy");
  ASSERT_EQ(f.Toggle(), "playing: sound on");
  for (int i = 0; i < 400; ++i) f.sound.SampleTaken(static_cast<uint8_t>(i), false);
  EXPECT_EQ(f.sound.IdleDeadlineNs(0), INT64_MAX);
  EXPECT_EQ(f.Toggle(), "silent: sound off");
  EXPECT_LT(f.sound.IdleDeadlineNs(0), INT64_MAX);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (f.sound.IdleDeadlineNs(0) != INT64_MAX && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    f.sound.Idle();
  }
  EXPECT_EQ(f.sound.IdleDeadlineNs(0), INT64_MAX) << "the device was not closed";
}

TEST(SoundFeed, AtFullPaceItPlaysAtTheLaddersTop) {
  Feed f("dummy", false);
  ASSERT_TRUE(f.sound.Start(f.pace));
  EXPECT_EQ(f.pace.pacer().pace(), platform::TopRung());
  EXPECT_EQ(f.sound.note().rfind("sound on at ", 0), 0u) << f.sound.note();
}

}  // namespace
