#include <gtest/gtest.h>

#include <vector>

#include "platform/pace/pace_ladder.h"
#include "platform/pace/pacer.h"

namespace {

using platform::FasterPace;
using platform::kFullPace;
using platform::Pace;
using platform::Pacer;
using platform::SlowerPace;

std::vector<Pace> LadderUpFromBottom() {
  std::vector<Pace> rungs{platform::BottomRung()};
  while (rungs.back() != kFullPace) rungs.push_back(FasterPace(rungs.back()));
  return rungs;
}

TEST(PaceLadder, SpansFiveHundredToAMillionInStepsOfAtMostTwo) {
  const std::vector<Pace> rungs = LadderUpFromBottom();
  ASSERT_GE(rungs.size(), 3u);
  EXPECT_LE(rungs.front(), 500);
  EXPECT_GE(rungs[rungs.size() - 2], 1'000'000);
  EXPECT_EQ(rungs[rungs.size() - 2], platform::TopRung());
  bool has_file_pace = false;
  for (size_t i = 0; i + 1 < rungs.size(); ++i) {
    has_file_pace |= rungs[i] == platform::kFilePace;
    if (i > 0) {
      EXPECT_GT(rungs[i], rungs[i - 1]);
      EXPECT_LE(rungs[i], 2 * rungs[i - 1]) << "step from " << rungs[i - 1];
    }
  }
  EXPECT_TRUE(has_file_pace);
  EXPECT_EQ(platform::kFilePace, 8000);
}

TEST(PaceLadder, SlowerRetracesFaster) {
  const std::vector<Pace> rungs = LadderUpFromBottom();
  for (size_t i = rungs.size() - 1; i > 0; --i) {
    EXPECT_EQ(SlowerPace(rungs[i]), rungs[i - 1]) << rungs[i];
  }
}

TEST(PaceLadder, Ends) {
  EXPECT_EQ(FasterPace(kFullPace), kFullPace);
  EXPECT_EQ(SlowerPace(kFullPace), platform::TopRung());
  EXPECT_EQ(SlowerPace(platform::BottomRung()), platform::BottomRung());
  EXPECT_EQ(FasterPace(platform::TopRung()), kFullPace);
}

TEST(PaceLadder, PacesBetweenRungsGoToTheNeighbours) {
  struct Case {
    Pace pace, slower, faster;
  };
  const Case cases[] = {
      {1, 500, 500},
      {499, 500, 500},
      {501, 500, 1000},
      {6000, 4000, 8000},
      {8001, 8000, 16000},
      {2'000'000, 1'024'000, kFullPace},
      {100'000'000, 1'024'000, kFullPace},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlowerPace(c.pace), c.slower) << c.pace;
    EXPECT_EQ(FasterPace(c.pace), c.faster) << c.pace;
  }
}

TEST(PaceLadder, ParseAndText) {
  struct Case {
    const char* text;
    std::optional<Pace> pace;
  };
  const Case cases[] = {
      {"full", kFullPace},
      {"8000", 8000},
      {"1", 1},
      {"100000000", 100'000'000},
      {"0", std::nullopt},
      {"100000001", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"8k", std::nullopt},
      {"", std::nullopt},
      {" 8000", std::nullopt},
      {"Full", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParsePace(c.text), c.pace) << c.text;
  EXPECT_EQ(platform::PaceText(8000), "8000 samples/s");
  EXPECT_EQ(platform::PaceText(2), "2 samples/s");
  EXPECT_EQ(platform::PaceText(1), "1 sample/s");
  EXPECT_EQ(platform::PaceText(kFullPace), "full speed");
}

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1000 * kMs;
// The pacer sees the clock only this often: a schedule is kept to within one look.
constexpr int64_t kLook = Pacer::kCheckEveryNs;

// Runs `passes` passes on a clock that moves only by the pacer's sleeps plus `pass_cost` a pass;
// returns the clock at the end.
int64_t RunPasses(Pacer& pacer, int64_t start, long passes, int64_t pass_cost = 0) {
  int64_t now = start;
  for (long i = 0; i < passes; ++i) {
    if (pacer.PassStarts()) now += pacer.WaitNs(now);
    now += pass_cost;
  }
  return now;
}

TEST(Pacer, FullPaceNeverLooksAtTheClock) {
  Pacer pacer;
  pacer.SetPace(kFullPace, 0);
  for (int i = 0; i < 100000; ++i) ASSERT_FALSE(pacer.PassStarts());
}

TEST(Pacer, KeepsTheRateExactly) {
  for (Pace pace : {Pace{1}, Pace{500}, Pace{8000}, Pace{44100}, Pace{1'024'000}}) {
    Pacer pacer;
    pacer.SetPace(pace, 5 * kSecond);
    // pace * 3 passes: the first is due at once, the last one 3 s less one pass later.
    const int64_t end = RunPasses(pacer, 5 * kSecond, pace * 3 + 1, 100);
    EXPECT_NEAR(static_cast<double>(end - 5 * kSecond), 3.0 * kSecond, kLook + 100) << pace;
  }
}

TEST(Pacer, LooksAtTheClockOnceALook) {
  Pacer pacer;
  pacer.SetPace(8000, 0);
  int looks = 0;
  for (int i = 0; i < 8000; ++i) looks += pacer.PassStarts() ? (pacer.WaitNs(0), 1) : 0;
  EXPECT_NEAR(looks, kSecond / kLook, 2);
  // Often enough that the loop moves in steps well under a frame (16.7 ms at 60 Hz).
  EXPECT_LE(kLook, 8 * kMs);
}

TEST(Pacer, DoesNotRaceAfterAWaitOfTheProgram) {
  Pacer pacer;
  pacer.SetPace(8000, 0);
  int64_t now = RunPasses(pacer, 0, 8000);
  now += 450 * kMs;  // a sweep end's wait
  pacer.Restart(now);
  const int64_t end = RunPasses(pacer, now, 8000);
  EXPECT_NEAR(static_cast<double>(end - now), kSecond, kLook);
}

TEST(Pacer, CatchesUpASmallLagButNotALargeOne) {
  Pacer pacer;
  pacer.SetPace(1000, 0);
  int64_t now = RunPasses(pacer, 0, 100);  // pass 100 at 99 ms
  // A frame took 10 ms: the next passes run without sleeping until the schedule is met.
  now += 10 * kMs;
  now = RunPasses(pacer, now, 100);
  EXPECT_NEAR(static_cast<double>(now), 199.0 * kMs, kLook);
  // Stopped for a second: the schedule starts again from there.
  now += kSecond;
  const int64_t resumed = now;
  now = RunPasses(pacer, now, 100);
  EXPECT_NEAR(static_cast<double>(now - resumed), 99.0 * kMs, kLook);
}

TEST(Pacer, AHostMayAllowALargerLag) {
  Pacer pacer(60 * kMs);
  pacer.SetPace(1000, 0);
  int64_t now = RunPasses(pacer, 0, 100);
  // A rest of 40 ms past the schedule: caught up, not started again.
  now += 40 * kMs;
  now = RunPasses(pacer, now, 100);
  EXPECT_NEAR(static_cast<double>(now), 199.0 * kMs, kLook);
  now += 100 * kMs;
  const int64_t resumed = now;
  now = RunPasses(pacer, now, 100);
  EXPECT_NEAR(static_cast<double>(now - resumed), 99.0 * kMs, kLook);
}

TEST(Pacer, ANewPaceTakesEffectAtOnce) {
  Pacer pacer;
  pacer.SetPace(500, 0);
  int64_t now = RunPasses(pacer, 0, 50);
  pacer.SetPace(1000, now);
  const int64_t changed = now;
  now = RunPasses(pacer, now, 1001);
  EXPECT_NEAR(static_cast<double>(now - changed), kSecond, kMs);
}

TEST(Pacer, LongRunsStayExact) {
  // Many seconds at the highest pace: the arithmetic neither overflows nor drifts.
  Pacer pacer;
  const Pace pace = platform::kHighestPace;
  pacer.SetPace(pace, 0);
  const int64_t end = RunPasses(pacer, 0, pace * 20 + 1);
  EXPECT_NEAR(static_cast<double>(end), 20.0 * kSecond, kMs);
}

}  // namespace
