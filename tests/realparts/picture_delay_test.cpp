/*
 * Checks that pictures held back until their due time lose no changed band on the way to the
 * display. Keep copies the screen and moves its band marks into the copy, Due hands out the newest
 * picture whose time has come with the marks of those it skips merged in, and Release returns the
 * marks still held to the screen.
 */
#include "platform/hosts/real/picture_delay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using platform::Framebuffer;
using platform::PictureDelay;

// A screen whose first pixel is `value`, drawn in `band` alone since it was last shown.
void Draw(Framebuffer& screen, uint8_t value, int band) {
  screen.pixels[0] = value;
  screen.ClearMarks();
  // The band's first row stands for the whole band: band 2 is marked through row 2 * kBandRows.
  screen.MarkRow(band * platform::kBandRows);
}

std::unique_ptr<Framebuffer> NewScreen() {
  return std::make_unique<Framebuffer>();
}

TEST(PictureDelay, APictureIsShownWhenDueWithTheBandsOfEveryOneSkipped) {
  auto screen = NewScreen();
  PictureDelay delay;
  Draw(*screen, 1, 1);
  delay.Keep(*screen, 100, 1000);
  EXPECT_FALSE(screen->BandDrawn(1)) << "the marks go with the copy";
  Draw(*screen, 2, 2);
  delay.Keep(*screen, 200, 2000);
  Draw(*screen, 3, 3);
  delay.Keep(*screen, 300, 3000);
  EXPECT_EQ(delay.NextDueNs(), 1000);
  int64_t samples = 0;
  // One nanosecond before the first due time, so nothing is handed out yet.
  EXPECT_EQ(delay.Due(999, &samples), nullptr);
  // Two fall due at once: the newer is shown, marked where either was drawn.
  const Framebuffer* shown = delay.Due(2500, &samples);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pixels[0], 2);
  EXPECT_EQ(samples, 200);
  EXPECT_TRUE(shown->BandDrawn(1));
  EXPECT_TRUE(shown->BandDrawn(2));
  EXPECT_FALSE(shown->BandDrawn(3));
  EXPECT_EQ(delay.NextDueNs(), 3000);
}

TEST(PictureDelay, ReleasedTheScreenIsMarkedWhereTheHeldPicturesWereDrawn) {
  auto screen = NewScreen();
  PictureDelay delay;
  Draw(*screen, 1, 4);
  delay.Keep(*screen, 100, 1000);
  Draw(*screen, 2, 5);
  delay.Keep(*screen, 200, 2000);
  // Keep has taken both marks off the screen, so bands 4 and 5 can only come back from the held
  // copies.
  delay.Release(*screen);
  EXPECT_TRUE(delay.empty());
  EXPECT_EQ(delay.NextDueNs(), INT64_MAX);
  EXPECT_TRUE(screen->BandDrawn(4));
  EXPECT_TRUE(screen->BandDrawn(5));
  EXPECT_FALSE(screen->BandDrawn(6));
}

TEST(PictureDelay, BeyondWhatAnyDeviceHoldsTheOldestGoesItsMarksPassedOn) {
  auto screen = NewScreen();
  PictureDelay delay;
  for (int i = 0; i < 40; ++i) {
    Draw(*screen, static_cast<uint8_t>(i), i % platform::kBands);
    delay.Keep(*screen, i, 1000 + i);
  }
  int64_t samples = 0;
  // All 40 are due by 1039, so the last is shown; a band missing below means a dropped picture's
  // mark was lost.
  const Framebuffer* shown = delay.Due(1000 + 39, &samples);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(samples, 39);
  for (int band = 0; band < 40; ++band) EXPECT_TRUE(shown->BandDrawn(band)) << band;
}

}  // namespace
