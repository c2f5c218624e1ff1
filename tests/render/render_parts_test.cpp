// The render's parts that need no video file: the container by name, the virtual clock, the
// sound track's blocks and the picture's planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/hosts/render/container_choice.h"
#include "platform/hosts/render/palette_picture.h"
#include "platform/hosts/render/render_clock.h"
#include "platform/hosts/render/render_progress.h"
#include "platform/hosts/render/render_settings.h"
#include "platform/hosts/render/sound_track.h"

namespace {

using namespace platform;

TEST(ContainerChoice, ByTheNamesEnding) {
  struct Case {
    const char* out;
    const char* format;  // nullptr: refused
  };
  const Case cases[] = {
      {"a.mp4", "mp4"},       {"dir.x/A.MP4", "mp4"}, {"a.mov", "mov"}, {"a.webm", "webm"},
      {"a.mkv", "matroska"},  {"a.avi", nullptr},     {"mp4", nullptr}, {".mp4", nullptr},
      {"a.mp4.txt", nullptr}, {"a", nullptr},
  };
  for (const Case& c : cases) {
    const auto choice = ChooseContainer(c.out);
    if (!c.format) {
      EXPECT_FALSE(choice) << c.out;
    } else {
      ASSERT_TRUE(choice) << c.out;
      EXPECT_STREQ(choice->format, c.format);
    }
  }
  EXPECT_TRUE(ChooseContainer("a.mkv")->lossless);
  EXPECT_FALSE(ChooseContainer("a.mp4")->lossless);
}

TEST(RenderClock, FramesAndSamplesAtAnyPace) {
  const RenderClock clock(44100, 60);
  // Frame 1 at 1/60 s: 735 passes exactly.
  EXPECT_TRUE(clock.FrameBefore(1, 735 * RenderClock::kPassUnits + 1));
  EXPECT_FALSE(clock.FrameBefore(1, 735 * RenderClock::kPassUnits));
  // A 7 ms Delay is 308.7 samples: the track rounds up to whole samples started.
  EXPECT_EQ(RenderClock::SamplesBefore(clock.DelayUnits(7)), 309);
  EXPECT_EQ(RenderClock::SamplesBefore(0), 0);
  EXPECT_EQ(clock.FromSeconds(1.5), 1.5 * 44100 * 1000);
  // A key hours away neither overflows nor comes early.
  const RenderClock fast(kHighestPace, kHighestRenderFps);
  const int64_t far = fast.FromSeconds(1e12);
  EXPECT_FALSE(fast.FrameBefore(1'000'000, 0));
  EXPECT_TRUE(fast.FrameBefore(1'000'000, far));
}

TEST(SoundTrack, SamplesAtTheirTimesRampsInTheSilenceBetween) {
  std::vector<uint8_t> got;
  SoundTrack track(8000, [&](const uint8_t* s, size_t n) { got.insert(got.end(), s, s + n); });
  track.SilenceTo(100);  // the sound starts after a wait, so its ramp up lies in the wait
  track.Sample(100, 228);
  track.Sample(101, 227);
  track.SilenceTo(1000);  // a wait
  track.Sample(1000, 28);
  track.Sample(1002, 228);  // a one-sample gap: too short for the ramp, the sample comes late
  track.SilenceTo(20000);
  track.Sample(20000, 30);  // on time again after the next wait, past a block handed on
  track.Flush();
  ASSERT_EQ(got.size(), 20001u);
  EXPECT_EQ(got[0], kSoundRest);
  EXPECT_EQ(got[100], 228);
  EXPECT_EQ(got[101], 227);
  // Up from the rest level, down to it and back, each step a small one, the rest level between.
  const int step = SoundRampStep(8000);
  for (size_t i = 1; i < 1000; ++i) {
    if (i == 101) continue;
    EXPECT_LE(std::abs(got[i] - got[i - 1]), step) << i;
    EXPECT_LE(got[i], 228) << i;
    EXPECT_GE(got[i], 28) << i;
  }
  EXPECT_EQ(got[50], kSoundRest);
  EXPECT_EQ(got[500], kSoundRest);
  EXPECT_EQ(got[1000], 28);
  EXPECT_NE(got[1002], 228);
  EXPECT_EQ(std::count(got.begin() + 1001, got.begin() + 1100, 228), 1);
  EXPECT_EQ(got[10000], kSoundRest);
  EXPECT_EQ(got[20000], 30);
  EXPECT_EQ(track.Length(), 20001);
}

TEST(SoundTrack, TheFirstSampleIsOnTimeWhateverSilenceCameBefore) {
  // At the track's start there may be less silence than the ramp needs: the ramp is steeper.
  for (int64_t first : {0, 1, 5, 31, 32, 100}) {
    std::vector<uint8_t> got;
    SoundTrack track(8000, [&](const uint8_t* s, size_t n) { got.insert(got.end(), s, s + n); });
    track.Sample(first, 250);
    track.Sample(first + 1, 249);
    track.SilenceTo(first + 100);
    track.Flush();
    ASSERT_EQ(got.size(), static_cast<size_t>(first + 100)) << first;
    EXPECT_EQ(got[first], 250) << first;
    EXPECT_EQ(got[first + 1], 249) << first;
    for (int64_t i = 1; i <= first; ++i) {
      EXPECT_GE(got[i], got[i - 1]) << first << " at " << i;  // up from the rest level
    }
    if (first > 0) {
      EXPECT_EQ(got[0], kSoundRest) << first;
    }
  }
}

// A screen of one colour per pixel column pair and a dot, painted at a scale.
struct Painted {
  std::vector<uint8_t> planes[3];
  int linesizes[3];
};

Painted Paint(const PalettePicture& picture, const Framebuffer& screen, int chroma_shift,
              int bytes_per_pixel) {
  Painted p;
  for (int i = 0; i < 3; ++i) {
    const int shift = i == 0 ? 0 : chroma_shift;
    p.linesizes[i] = (picture.width() >> shift) * bytes_per_pixel;
    p.planes[i].assign(static_cast<size_t>(p.linesizes[i]) * (picture.height() >> shift), 0xEE);
  }
  uint8_t* planes[3] = {p.planes[0].data(), p.planes[1].data(), p.planes[2].data()};
  picture.Paint(screen, true, planes, p.linesizes);
  return p;
}

TEST(PalettePicture, EvenScaleHalvedColourCoversOneScreenPixel) {
  static Framebuffer screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen.Row(y)[x] = static_cast<uint8_t>((x + y) % 16);
  }
  for (int scale : {2, 4}) {
    const PalettePicture picture(scale, PalettePicture::Planes::kYuv, 1);
    const Painted p = Paint(picture, screen, 1, 1);
    for (int y = 0; y < picture.height(); y += 7) {
      for (int x = 0; x < picture.width(); x += 5) {
        const int c = screen.At(x / scale, y / scale);
        ASSERT_EQ(p.planes[0][y * p.linesizes[0] + x], picture.Value(0, c)) << x << "," << y;
        const int cx = x >> 1, cy = y >> 1;
        ASSERT_EQ(p.planes[1][cy * p.linesizes[1] + cx], picture.Value(1, c)) << x << "," << y;
        ASSERT_EQ(p.planes[2][cy * p.linesizes[2] + cx], picture.Value(2, c)) << x << "," << y;
      }
    }
  }
  // The 16 colours stay 16 distinct triples.
  const PalettePicture picture(2, PalettePicture::Planes::kYuv, 1);
  for (int a = 0; a < 16; ++a) {
    for (int b = a + 1; b < 16; ++b) {
      EXPECT_FALSE(picture.Value(0, a) == picture.Value(0, b) &&
                   picture.Value(1, a) == picture.Value(1, b) &&
                   picture.Value(2, a) == picture.Value(2, b))
          << a << " " << b;
    }
  }
}

TEST(PalettePicture, OddScaleHalvedColourIsExactInsideAPixelAndBlendsOnItsEdges) {
  static Framebuffer screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      screen.Row(y)[x] = static_cast<uint8_t>((x + 3 * y) % 16);
  }
  for (int scale : {1, 3, 5}) {
    const PalettePicture picture(scale, PalettePicture::Planes::kYuv, 1);
    const Painted p = Paint(picture, screen, 1, 1);
    int inside = 0, edges = 0;
    for (int cy = 0; cy < picture.height() / 2; cy += 3) {
      for (int cx = 0; cx < picture.width() / 2; cx += 7) {
        // The screen pixels under the sample's 2x2 picture pixels.
        const int x0 = 2 * cx / scale, x1 = (2 * cx + 1) / scale;
        const int y0 = 2 * cy / scale, y1 = (2 * cy + 1) / scale;
        for (int plane : {1, 2}) {
          const int got = p.planes[plane][cy * p.linesizes[plane] + cx];
          if (x0 == x1 && y0 == y1) {
            ++inside;
            ASSERT_EQ(got, picture.Value(plane, screen.At(x0, y0))) << scale << ": " << cx;
            continue;
          }
          ++edges;
          const int sum =
              picture.Value(plane, screen.At(x0, y0)) + picture.Value(plane, screen.At(x1, y0)) +
              picture.Value(plane, screen.At(x0, y1)) + picture.Value(plane, screen.At(x1, y1));
          ASSERT_NEAR(got, sum / 4.0, 0.5) << scale << ": " << cx << "," << cy;
        }
      }
    }
    EXPECT_GT(edges, 0) << scale;
    if (scale > 1) {
      EXPECT_GT(inside, 0) << scale;
    }
    // The brightness plane stays whole: every picture pixel its screen pixel's.
    for (int y = 0; y < picture.height(); y += 11) {
      for (int x = 0; x < picture.width(); x += 13) {
        ASSERT_EQ(p.planes[0][y * p.linesizes[0] + x],
                  picture.Value(0, screen.At(x / scale, y / scale)));
      }
    }
  }
}

TEST(PalettePicture, RgbIsThePalettesOwnAndOnlyMarkedRowsChange) {
  static Framebuffer screen;
  screen.pixels.fill(0);
  const PalettePicture picture(3, PalettePicture::Planes::kBgr0, 0);
  Painted p = Paint(picture, screen, 0, 4);
  screen.ClearMarks();
  screen.Row(100)[200] = 14;
  screen.Row(300)[10] = 9;  // drawn, but its band is left unmarked: not painted
  screen.MarkRow(100);
  uint8_t* planes[3] = {p.planes[0].data(), nullptr, nullptr};
  picture.Paint(screen, false, planes, p.linesizes);
  const auto pixel = [&](int x, int y) {
    const uint8_t* at = &p.planes[0][static_cast<size_t>(y) * p.linesizes[0] + x * 4];
    return static_cast<uint32_t>(at[2] << 16 | at[1] << 8 | at[0]);
  };
  for (int dy = 0; dy < 3; ++dy) {
    for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(pixel(600 + dx, 300 + dy), kPalette[14]);
  }
  EXPECT_EQ(pixel(599, 300), kPalette[0]);
  EXPECT_EQ(pixel(30, 900), kPalette[0]);
}

TEST(ProgressText, FramesTimeSpeedAndWhatIsLeft) {
  struct Case {
    ProgressFigures figures;
    const char* text;
  };
  const Case cases[] = {
      {{1234, 20.6, 60.0, 2.5}, "frame 1234  20.6 s of 60.0 s  8.2x real time  5 s left"},
      {{1234, 20.6, std::nullopt, 2.5}, "frame 1234  20.6 s  8.2x real time"},
      {{0, 0, 60.0, 0}, "frame 0  0.0 s of 60.0 s"},
      // Past the expected length (a pause ran long): nothing left, not less than nothing.
      {{10, 70, 60.0, 7}, "frame 10  70.0 s of 60.0 s  10.0x real time  0 s left"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressText(c.figures), c.text);
}

// The line rewritten in place: a carriage return, the text short of the last column, blanks over
// the rest of the line before; no escape sequence at any width.
TEST(ProgressLine, OverTheLineBeforeAndNeverAsWideAsTheTerminal) {
  struct Case {
    const char* text;
    size_t shown;
    int columns;
    const char* bytes;
    size_t now_shown;
  };
  const Case cases[] = {
      {"frame 12  1.2 s", 0, 80, "\rframe 12  1.2 s", 15},
      {"frame 12  1.2 s", 20, 80, "\rframe 12  1.2 s     ", 15},  // a longer line before
      {"frame 12  1.2 s", 15, 16, "\rframe 12  1.2 s", 15},       // one column to spare
      {"frame 12  1.2 s", 15, 15, "\rframe 12  1.2 ", 14},        // cut short of the last one
      {"frame 12  1.2 s", 0, 10, "\rframe 12 ", 9},
      {"frame 12  1.2 s", 30, 10, "\rframe 12 ", 9},  // the old line is cut as well
      {"", 9, 10, "\r         ", 0},                  // the clear
      {"frame 12", 0, 1, "\r", 0},
      {"frame 12", 0, 0, "\r", 0},
  };
  for (const Case& c : cases) {
    size_t now = 99;
    const std::string bytes = OverLine(c.text, c.shown, c.columns, &now);
    EXPECT_EQ(bytes, c.bytes) << c.text << " at " << c.columns;
    EXPECT_EQ(now, c.now_shown) << c.text << " at " << c.columns;
  }
}

}  // namespace
