/*
 * Checks, against tables of worked offsets, the two calculations that turn a seek into a file
 * offset: a fraction of the size, and a signed number of samples from a position. Results are
 * multiples of 128 or the size itself. A loop runs the rows of each table and prints what
 * identifies a failing one.
 */
#include "platform/hosts/strip/seek_steps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SeekSteps, ToFraction) {
  struct Case {
    double fraction;
    int64_t size;
    int64_t offset;
  };
  const Case cases[] = {
      {0.5, 90784, 45440},     // 45392: the nearest block start
      {0.4996, 90784, 45312},  // 45355
      {0.0, 90784, 0},        {-0.2, 90784, 0},
      {NAN, 90784, 0},        {1.0, 90784, 90784},  // the end itself, though no block starts there
      {1.5, 90784, 90784},    {0.9999, 90784, 90784},  // 90774: nearer the end than a block start
      {0.999, 90784, 90752},                           // 90693: the last, short block
      {0.5, 100, 100},                                 // a file of less than a block: its end
      {0.3, 100, 0},          {0.5, 0, 0},
      {0.5, 256, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SeekToFraction(c.fraction, c.size), c.offset)
        << c.fraction << " of " << c.size;
  }
}

TEST(SeekSteps, By) {
  struct Case {
    const char* what;
    int64_t at;
    int64_t samples;
    int64_t size;
    int64_t offset;
  };
  // A move is first rounded to whole blocks: 40000 / 128 = 312.5 becomes 313 blocks, an offset of
  // 40064. The end need not lie on the grid, so going back from it gives 90784 - 40064 = 50720,
  // which settles on 396 * 128 = 50688.
  const Case cases[] = {
      {"5 s at 8000 on: 313 blocks", 12800, 40000, 1000000, 12800 + 40064},
      {"5 s at 8000 back", 60032, -40000, 1000000, 60032 - 40064},
      {"back past the start", 12800, -40000, 1000000, 0},
      {"on past the end", 990000 / 128 * 128, 40000, 1000000, 1000000},
      {"back from the end, onto the block grid", 90784, -40000, 90784, 50688},
      {"at the end already", 90784, 40000, 90784, 90784},
      {"less than half a block stays", 1280, 63, 100000, 1280},
      {"half a block or more is a block", 1280, 64, 100000, 1408},
      {"5 s at 1 sample/s back", 1280, -5, 100000, 1280},
      {"an empty file", 0, 40000, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SeekBy(c.at, c.samples, c.size), c.offset) << c.what;
  }
}

}  // namespace
