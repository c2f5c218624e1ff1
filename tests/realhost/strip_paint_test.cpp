// The strip painted into a 32-bit surface: only the box of it that changed, with the same
// window pixels as a whole paint. No display needed.
#include "platform/hosts/real/strip_paint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

struct Pixel {
  int x, y;
  uint8_t colour;
};

StripImage With(const StripImage& base, const std::vector<Pixel>& pixels) {
  StripImage image = base;
  for (const Pixel& p : pixels) image.pixels[p.y * kStripWidth + p.x] = p.colour;
  return image;
}

TEST(StripPaint, TheChangedBoxHoldsEveryDifferingPixel) {
  struct Case {
    std::vector<Pixel> changes;
    StripBox want;
  };
  StripImage base;
  for (size_t i = 0; i < base.pixels.size(); ++i) base.pixels[i] = static_cast<uint8_t>(i % 7);
  for (const Case& c : std::vector<Case>{
           {{}, {0, 0, 0, 0}},
           {{{5, 3, 15}}, {5, 3, 6, 4}},
           {{{0, 0, 15}, {kStripWidth - 1, kStripRows - 1, 15}}, {}},
           {{{300, 10, 15}, {100, 12, 15}, {200, 11, 15}}, {100, 10, 301, 13}},
       }) {
    const StripBox got = ChangedStripBox(With(base, c.changes), base);
    if (c.want.empty()) {
      EXPECT_TRUE(got.empty()) << c.changes.size() << " changes";
      continue;
    }
    EXPECT_EQ(got.left, c.want.left);
    EXPECT_EQ(got.top, c.want.top);
    EXPECT_EQ(got.right, c.want.right);
    EXPECT_EQ(got.bottom, c.want.bottom);
  }
}

// A strip painted whole, then the box of its changes painted over it: the surface is what a
// whole paint of the new strip makes, at every scale; the window rectangle sent covers the box.
TEST(StripPaint, ABoxPaintedOverTheOldStripMakesTheNewOne) {
  SurfacePalette palette;
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | (i * 0x111111u);
  StripImage before;
  for (size_t i = 0; i < before.pixels.size(); ++i) before.pixels[i] = static_cast<uint8_t>(i % 5);
  const StripImage after = With(before, {{7, 2, 9}, {400, 20, 14}, {639, 27, 1}, {8, 2, 3}});
  for (int scale : {1, 2, 3}) {
    PictureFit fit;
    fit.scale = scale;
    fit.left = 3;
    fit.w = kStripWidth * scale;
    fit.strip_rows = kStripRows;
    fit.strip_top = 5;
    const int w = fit.left + fit.w + 2;
    const int h = fit.strip_top + kStripRows * scale + 1;
    SDL_Surface* partial = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(partial, nullptr) << SDL_GetError();
    ASSERT_NE(whole, nullptr) << SDL_GetError();
    PaintStrip(partial, fit, palette, before);
    const StripBox box = ChangedStripBox(after, before);
    PaintStrip(partial, fit, palette, after, box);
    PaintStrip(whole, fit, palette, after);
    for (int y = 0; y < h; ++y) {
      ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(partial->pixels) + y * partial->pitch,
                            static_cast<uint8_t*>(whole->pixels) + y * whole->pitch, w * 4),
                0)
          << "surface row " << y << " at scale " << scale;
    }
    const SDL_Rect rect = StripRectOf(fit, box);
    EXPECT_EQ(rect.x, fit.left + 7 * scale);
    EXPECT_EQ(rect.y, fit.strip_top + 2 * scale);
    EXPECT_EQ(rect.w, (640 - 7) * scale);
    EXPECT_EQ(rect.h, (28 - 2) * scale);
    SDL_FreeSurface(partial);
    SDL_FreeSurface(whole);
  }
}

}  // namespace
}  // namespace platform
