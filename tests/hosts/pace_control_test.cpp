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
