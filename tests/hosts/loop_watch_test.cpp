#include "platform/hosts/loop_watch.h"

#include <gtest/gtest.h>

namespace {

TEST(LoopWatch, TheClockIsReadAtEverySixtyFourthPoll) {
  platform::LoopWatch watch;
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i < 64; ++i) EXPECT_FALSE(watch.PollReadsClock()) << i;
    EXPECT_TRUE(watch.PollReadsClock());
  }
}

TEST(LoopWatch, AKeyWaitInsideAPassIsTheLoopRunningOnceAPass) {
  platform::LoopWatch watch;
  EXPECT_FALSE(watch.LoopRunsOn());  // at the prompt: a real wait
  watch.PassStarts();
  EXPECT_TRUE(watch.LoopRunsOn());
  EXPECT_FALSE(watch.LoopRunsOn());  // polled again in the same pass: the program waits
  watch.PassStarts();
  watch.PassStarts();
  EXPECT_TRUE(watch.LoopRunsOn());
  EXPECT_FALSE(watch.LoopRunsOn());
}

}  // namespace
