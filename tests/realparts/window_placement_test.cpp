#include "platform/hosts/real/window_placement.h"

#include <gtest/gtest.h>

#include "platform/hosts/real/x11_screen_name.h"

namespace {

using platform::Area;
using platform::FrameExtents;

TEST(FirstWindowArea, TheLargestWholeScaleInsideTheUsableAreaAndTheFrame) {
  const FrameExtents none{};
  const FrameExtents openbox{1, 1, 20, 5};  // a title bar of 20 pixels, thin borders
  struct Case {
    const char* what;
    Area usable;
    FrameExtents frame;
    int strip_rows;
    Area want;
  };
  const Case cases[] = {
      {"1280x1024 bare", {0, 0, 1280, 1024}, none, 28, {0, 4, 1280, 1016}},
      // The window of scale 2 and its title bar would reach 20 rows past the screen's bottom.
      {"1280x1024 framed", {0, 0, 1280, 1024}, openbox, 28, {320, 265, 640, 508}},
      {"1920x1200 framed", {0, 0, 1920, 1200}, openbox, 28, {320, 99, 1280, 1016}},
      // A panel of 200 rows at the bottom leaves 1000: scale 1.
      {"1920x1200, a panel", {0, 0, 1920, 1000}, openbox, 28, {640, 253, 640, 508}},
      // A panel on the left: the window centred in what is left, beside it.
      {"a panel on the left", {100, 0, 1820, 1200}, openbox, 28, {370, 99, 1280, 1016}},
      {"no strip", {0, 0, 1280, 985}, openbox, 0, {320, 260, 640, 480}},
      {"4K", {0, 0, 3840, 2160}, openbox, 28, {640, 71, 2560, 2032}},
      // Smaller than the picture: scale 1 from the top left, the frame still on the screen.
      {"800x480", {0, 0, 800, 480}, openbox, 28, {80, 20, 640, 508}},
      {"a second monitor", {1280, 0, 1024, 768}, none, 28, {1472, 130, 640, 508}},
  };
  for (const Case& c : cases) {
    const Area got = platform::FirstWindowArea(c.usable, c.frame, c.strip_rows);
    EXPECT_EQ(got.x, c.want.x) << c.what;
    EXPECT_EQ(got.y, c.want.y) << c.what;
    EXPECT_EQ(got.w, c.want.w) << c.what;
    EXPECT_EQ(got.h, c.want.h) << c.what;
  }
}

TEST(X11ScreenOf, TheScreenADisplayNameAsksFor) {
  const std::pair<const char*, int> cases[] = {
      {":0", 0},  {":69.1", 1}, {"host:0.2", 2}, {"[::1]:3.1", 1}, {"unix:0", 0},
      {":0.", 0}, {":0.x", 0},  {"", 0},         {":1.12", 12},    {"a.b:5", 0},
  };
  for (const auto& [name, screen] : cases) EXPECT_EQ(platform::X11ScreenOf(name), screen) << name;
}

}  // namespace
