#include "platform/hosts/pace_control.h"

#include <gtest/gtest.h>

#include "platform/hosts/host_title.h"

namespace {

using platform::HostKey;
using platform::kFilePace;
using platform::kFullPace;
using platform::PaceControl;

TEST(PaceControl, TheSamplesStartAtThePaceOfWhatTheyComeFrom) {
  PaceControl file;
  file.Begin("VOICE.VOC", true, 0);
  EXPECT_EQ(file.current(), kFilePace);
  EXPECT_EQ(file.pacer().pace(), kFilePace);

  PaceControl pipe;
  pipe.Begin("", false, 0);
  EXPECT_EQ(pipe.pacer().pace(), kFullPace);

  PaceControl asked;
  asked.SetStarting(1000);
  asked.Begin("", false, 0);
  EXPECT_EQ(asked.pacer().pace(), 1000);
}

TEST(PaceControl, KeysBeforeTheFirstReadChooseTheStartingPace) {
  PaceControl pace;
  EXPECT_FALSE(pace.Step(HostKey::kSlower, 0));
  const platform::Pace chosen = platform::SlowerPace(kFilePace);
  EXPECT_EQ(pace.current(), chosen);
  EXPECT_EQ(pace.pacer().pace(), kFullPace);  // nothing runs yet
  pace.Begin("VOICE.VOC", true, 0);
  EXPECT_EQ(pace.pacer().pace(), chosen);
}

TEST(PaceControl, KeysAfterTheFirstReadApplyAtOnce) {
  PaceControl pace;
  pace.Begin("VOICE.VOC", true, 0);
  EXPECT_TRUE(pace.Step(HostKey::kFaster, 5));
  EXPECT_EQ(pace.current(), platform::FasterPace(kFilePace));
  EXPECT_EQ(pace.pacer().pace(), pace.current());
  EXPECT_FALSE(pace.Step(HostKey::kFullScreen, 5));
  EXPECT_FALSE(pace.Step(HostKey::kSound, 5));
  EXPECT_EQ(pace.current(), platform::FasterPace(kFilePace));
}

TEST(PaceControl, FollowsALiveSourceOnTheRungAboveFull) {
  PaceControl pace;
  pace.FollowLiveSources();
  pace.Begin("", false, 0);
  EXPECT_EQ(pace.current(), platform::kLivePace);
  EXPECT_TRUE(pace.following());
  EXPECT_EQ(pace.pacer().pace(), kFilePace);  // until the first refill tells more
  // A recorder's chunk of 1000 bytes, waited for, then the next 125 ms later.
  platform::LivePace::Refill refill{
      .now_ns = 0, .got = 1000, .pending = 0, .capacity = 65536, .waited = true};
  // The first bytes play at the file pace until the writer is seen to stay.
  EXPECT_FALSE(pace.Refilled(refill));
  EXPECT_EQ(pace.playing(), kFilePace);
  refill.now_ns = 125'000'000;
  EXPECT_TRUE(pace.Refilled(refill)) << "the writer stayed: followed";
  for (int i = 2; i <= 10; ++i) {
    refill.now_ns = i * 125'000'000;
    pace.Refilled(refill);
  }
  EXPECT_NEAR(static_cast<double>(pace.playing()), 8000 / platform::LivePace::kSpreadShare, 100);
  EXPECT_EQ(pace.Facts().live_rate, 8000);
  EXPECT_EQ(pace.steady(), 8000) << "the sound's rate is the arrival rate";
  // Down the ladder from the rate followed, and back up through full to live.
  EXPECT_TRUE(pace.Step(HostKey::kSlower, 1));
  EXPECT_EQ(pace.current(), 4000);
  EXPECT_EQ(pace.pacer().pace(), 4000);
  EXPECT_FALSE(pace.following());
  while (pace.current() != kFullPace) pace.Step(HostKey::kFaster, 2);
  pace.Step(HostKey::kFaster, 3);
  EXPECT_TRUE(pace.following());
  EXPECT_EQ(pace.pacer().pace(), pace.playing());
  pace.Step(HostKey::kFaster, 4);
  EXPECT_TRUE(pace.following()) << "live is the top";

  // A regular file has no live rung; a pace given is kept for a stream.
  PaceControl file;
  file.FollowLiveSources();
  file.Begin("VOICE.VOC", true, 0);
  while (file.current() != kFullPace) file.Step(HostKey::kFaster, 1);
  file.Step(HostKey::kFaster, 2);
  EXPECT_EQ(file.current(), kFullPace);
  PaceControl asked;
  asked.FollowLiveSources();
  asked.SetStarting(kFullPace);
  asked.Begin("", false, 0);
  EXPECT_EQ(asked.pacer().pace(), kFullPace);
}

TEST(HostTitle, GivenOnlyWhenItChanges) {
  PaceControl pace;
  platform::HostTitle title;
  EXPECT_EQ(title.Update(pace).value_or("none"), "Lumatrel");
  EXPECT_FALSE(title.Update(pace).has_value());
  pace.Begin("VOICE.VOC", true, 0);
  const auto begun = title.Update(pace);
  ASSERT_TRUE(begun.has_value());
  EXPECT_NE(begun->find("VOICE.VOC"), std::string::npos);
  title.SetWaitingForData(true);
  const auto waiting = title.Update(pace, "sound on");
  ASSERT_TRUE(waiting.has_value());
  EXPECT_NE(waiting->find(" - sound on"), std::string::npos);
  EXPECT_NE(waiting->find(" - waiting for data"), std::string::npos);
  EXPECT_FALSE(title.Update(pace, "sound on").has_value());
  title.Forget();  // a new window
  EXPECT_EQ(title.Update(pace, "sound on"), waiting);
}

}  // namespace
