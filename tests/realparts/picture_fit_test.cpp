#include "platform/hosts/real/picture_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(FitPictureAndStrip, TheLargestWholeScaleAtWhichBothFit) {
  struct Case {
    int w, h;
    int scale, left, top, strip_top, strip_rows;
  };
  const Case cases[] = {
      {1280, 1016, 2, 0, 0, 960, 28},      // the window at scale 2
      {1280, 1024, 2, 0, 4, 964, 28},      // a 1280x1024 desktop: it fits, centred
      {1280, 1015, 1, 320, 253, 733, 28},  // a row short of scale 2
      {1920, 1080, 2, 320, 32, 992, 28},   // full screen: 1080 / 508 = 2
      {1920, 1524, 3, 0, 0, 1440, 28},    {640, 508, 1, 0, 0, 480, 28},
      {640, 507, 1, 0, 13, 0, 0},  // no room for the strip: the picture alone, as before
      {639, 480, 0, 0, 0, 0, 0},   // smaller than the picture: scaled down, no strip
  };
  for (const Case& c : cases) {
    const platform::PictureFit fit = platform::FitPictureAndStrip(c.w, c.h, 28);
    EXPECT_EQ(fit.scale, c.scale) << c.w << "x" << c.h;
    if (c.scale == 0) continue;
    EXPECT_EQ(fit.left, c.left) << c.w << "x" << c.h;
    EXPECT_EQ(fit.top, c.top) << c.w << "x" << c.h;
    EXPECT_EQ(fit.strip_top, c.strip_top) << c.w << "x" << c.h;
    EXPECT_EQ(fit.strip_rows, c.strip_rows) << c.w << "x" << c.h;
    EXPECT_EQ(fit.w, 640 * c.scale);
    EXPECT_EQ(fit.h, 480 * c.scale);
  }
  // Without a strip: as FitPicture places the picture.
  const platform::PictureFit alone = platform::FitPictureAndStrip(1280, 1016, 0);
  EXPECT_EQ(alone.scale, 2);
  EXPECT_EQ(alone.top, 28);
  EXPECT_EQ(alone.strip_rows, 0);
}

}  // namespace
