#include "platform/hosts/frame_schedule.h"

#include <gtest/gtest.h>

namespace {

using platform::FrameSchedule;

constexpr int64_t kMs = 1'000'000;

TEST(FrameSchedule, AFrameEveryPeriodFromTheStart) {
  FrameSchedule frames;
  frames.Start(16 * kMs, 100 * kMs);
  EXPECT_TRUE(frames.Due(100 * kMs));
  frames.Shown(100 * kMs);
  EXPECT_FALSE(frames.Due(115 * kMs));
  EXPECT_TRUE(frames.Due(116 * kMs));
  // Shown a little late: the next slot keeps to the period, not to the late showing.
  frames.Shown(118 * kMs);
  EXPECT_EQ(frames.next_ns(), 132 * kMs);
}

TEST(FrameSchedule, FallenBehindGoesOnFromNowWithoutRacing) {
  FrameSchedule frames;
  frames.Start(16 * kMs, 0);
  frames.Shown(500 * kMs);
  EXPECT_EQ(frames.next_ns(), 500 * kMs);
  frames.NotBefore(400 * kMs);
  EXPECT_EQ(frames.next_ns(), 500 * kMs);
  frames.NotBefore(600 * kMs);
  EXPECT_EQ(frames.next_ns(), 600 * kMs);
}

TEST(FrameSchedule, SlackWaitsForAShortSweepToEnd) {
  struct Case {
    int64_t sweep_ns;
    int64_t slack_ns;
  };
  const Case cases[] = {
      {0, FrameSchedule::kLateFrameNs},                    // not measured yet
      {10 * kMs, 10 * kMs + FrameSchedule::kLateFrameNs},  // shorter than a frame
      {16 * kMs, 0},                                       // a frame or longer: shown drawing
      {200 * kMs, 0},
  };
  for (const Case& c : cases) {
    FrameSchedule frames;
    frames.Start(16 * kMs, 0);
    if (c.sweep_ns > 0) {
      frames.SweepStarts(1000 * kMs);
      frames.SweepEnds(1000 * kMs + c.sweep_ns);
    }
    EXPECT_EQ(frames.Slack(), c.slack_ns) << c.sweep_ns;
  }
}

TEST(FrameSchedule, SweepsDrawnInBurstsKeepTheLongestRecentTime) {
  // The pace draws one sweep at once and the next across a sleep: the slack stays that of the
  // long ones, and a wait for data inside a sweep is no drawing time.
  FrameSchedule frames;
  frames.Start(16 * kMs, 0);
  int64_t t = 1000 * kMs;
  for (int i = 0; i < 20; ++i) {
    frames.SweepStarts(t);
    t += i % 2 == 0 ? 8 * kMs : kMs / 10;
    frames.SweepEnds(t);
    EXPECT_GE(frames.Slack(), 7 * kMs + FrameSchedule::kLateFrameNs) << i;
  }
  frames.SweepStarts(t);
  frames.SweepWaited(500 * kMs);
  frames.SweepEnds(t + 500 * kMs + kMs);
  EXPECT_FALSE(frames.SweepIsLong());
  for (int i = 0; i < 40; ++i) {
    frames.SweepStarts(t);
    frames.SweepEnds(t + kMs);
  }
  EXPECT_EQ(frames.Slack(), kMs + FrameSchedule::kLateFrameNs) << "the long ones fade";
}

TEST(FrameSchedule, ASweepShortInPassesWaitsEvenWhenItsTimeLookedLong) {
  // The window and the render share this rule: a sweep whose passes take less than a frame at
  // the pace waits at least 50 ms for its end, whatever a held-up host measured.
  struct Case {
    int64_t passes;  // a sweep
    int64_t pace;
    int64_t sweep_ns;  // as measured
    int64_t slack_ns;
  };
  const Case cases[] = {
      {50, 8000, 6'250'000, FrameSchedule::kHeldUpSlackNs},  // 6.25 ms: short
      {50, 8000, 80 * kMs, FrameSchedule::kHeldUpSlackNs},   // held up: still short
      {50, 4000, 12'500'000, FrameSchedule::kHeldUpSlackNs},
      {50, 0, 6 * kMs, 6 * kMs + FrameSchedule::kLateFrameNs},  // full pace: the time alone
      {640, 8000, 80 * kMs, 0},                                 // 80 ms: drawn across
      {50, 1000, 50 * kMs, 0},
  };
  for (const Case& c : cases) {
    FrameSchedule frames;
    frames.Start(16 * kMs, 0);
    frames.SweepStarts(1000 * kMs);
    frames.SweepEnds(1000 * kMs + c.sweep_ns, c.passes);
    frames.SweepStarts(2000 * kMs);
    frames.SweepEnds(2000 * kMs + c.sweep_ns, 2 * c.passes);
    EXPECT_EQ(frames.SweepSlack(c.pace), c.slack_ns) << c.passes << " at " << c.pace;
  }
}

TEST(FrameSchedule, ASweepEndBeforeAnyStartMeasuresNothing) {
  FrameSchedule frames;
  frames.Start(16 * kMs, 0);
  frames.SweepEnds(1000 * kMs);
  EXPECT_EQ(frames.Slack(), FrameSchedule::kLateFrameNs);
  EXPECT_FALSE(frames.Due(FrameSchedule::kLateFrameNs - 1, frames.Slack()));
}

}  // namespace
