#include "platform/graph/draw.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graph/framebuffer.h"

namespace platform {

Framebuffer Screen;

namespace {

// Where a line is drawn: the screen, its size known when compiled, which marks the rows drawn
// for the host; or a tool's own image, which nobody shows.
struct ScreenTarget {
  static constexpr int width = kScreenWidth;
  static constexpr int height = kScreenHeight;
  static uint8_t* Row(int y) { return Screen.Row(y); }
  static void MarkRow(int y) { Screen.MarkRow(y); }
  static void MarkSpan(int y1, int y2) { Screen.MarkSpan(y1, y2); }
};

struct ImageTarget : PixelImage {
  static void MarkRow(int) {}
  static void MarkSpan(int, int) {}
};

template <class Target>
bool Inside(const Target& t, int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(t.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(t.height);
}

bool Inside(int x, int y) {
  return Inside(ScreenTarget{}, x, y);
}

// Bresenham from the end with the smaller major coordinate, so the direction never matters.
// With clipping: each pixel is tested against the target.
template <class Target>
void ClippedLine(const Target& t, int x1, int y1, int x2, int y2, uint8_t colour) {
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  bool steep = dy > dx;
  if (steep ? y1 > y2 : x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int major = steep ? dy : dx, minor = steep ? dx : dy;
  int step = steep ? (x2 > x1 ? 1 : -1) : (y2 > y1 ? 1 : -1);
  int err = major / 2;
  int x = x1, y = y1;
  for (int i = 0; i <= major; ++i) {
    if (Inside(t, x, y)) {
      t.Row(y)[x] = colour;
      t.MarkRow(y);
    }
    if (steep) {
      ++y;
    } else {
      ++x;
    }
    err -= minor;
    if (err < 0) {
      err += major;
      if (steep) {
        x += step;
      } else {
        y += step;
      }
    }
  }
}

// Steps a pointer over major + 1 pixels: major_step each time, and minor_step more whenever the
// error runs out. The error is carried as a mask, not a branch: in a trace every line has its own
// slope, and a branch that follows it is mispredicted often enough to cost more than the few
// extra instructions. Pointer-wide arithmetic throughout, so the mask needs no widening.
void WalkLine(uint8_t* p, ptrdiff_t major, ptrdiff_t minor, ptrdiff_t major_step,
              ptrdiff_t minor_step, uint8_t colour) {
  ptrdiff_t err = major / 2;
  for (ptrdiff_t i = 0;; ++i) {
    *p = colour;
    if (i == major) break;  // p never leaves the line, not even past its end
    err -= minor;
    ptrdiff_t ran_out = err >> (8 * sizeof err - 1);  // all ones when err < 0
    err += major & ran_out;
    p += major_step + (minor_step & ran_out);
  }
}

// The same pixels for a line with both ends on the target: every pixel between is on it too,
// so no pixel needs a test.
template <class Target>
void InsideLine(const Target& t, int x1, int y1, int x2, int y2, uint8_t colour) {
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  // Every row between the ends holds a pixel of the line.
  t.MarkSpan(y1, y2);
  if (dy > dx) {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    WalkLine(t.Row(y1) + x1, dy, dx, t.width, x2 > x1 ? 1 : -1, colour);
  } else {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    WalkLine(t.Row(y1) + x1, dx, dy, 1, y2 > y1 ? t.width : -t.width, colour);
  }
}

template <class Target>
void LineOn(const Target& t, int x1, int y1, int x2, int y2, uint8_t colour) {
  // Clipping is decided once per line: a line with both ends inside needs no test per pixel.
  if (Inside(t, x1, y1) && Inside(t, x2, y2)) [[likely]] {
    InsideLine(t, x1, y1, x2, y2, colour);
  } else {
    ClippedLine(t, x1, y1, x2, y2, colour);
  }
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  LineOn(ScreenTarget{}, x1, y1, x2, y2, colour);
}

void DrawLineOn(const PixelImage& image, int x1, int y1, int x2, int y2, uint8_t colour) {
  LineOn(ImageTarget{image}, x1, y1, x2, y2, colour);
}

void FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  size_t width = static_cast<size_t>(x2 - x1 + 1);
  // Knowing the width is at most 640, GCC would expand the memset inline as rep stos, at half
  // the speed of the library's vector memset for panel-wide rows; keep the width opaque.
  asm("" : "+r"(width));
  // Band by band: a band nothing has drawn in since a fill left these rows in this colour holds
  // them already. The panels are cleared each sweep, and a sweep draws in few of their bands.
  for (unsigned band = Framebuffer::Band(y1); band <= Framebuffer::Band(y2); ++band) {
    const int top = std::max(y1, static_cast<int>(band) * kBandRows);
    const int bottom = std::min(y2, static_cast<int>(band) * kBandRows + kBandRows - 1);
    BandFill& fill = Screen.band_fills[band];
    if ((Screen.band_marks[band] & kDrawnSinceFill) == 0 && fill.colour == colour &&
        fill.x1 <= x1 && fill.x2 >= x2 && fill.first <= top && fill.last >= bottom) {
      continue;
    }
    uint8_t* const last = Screen.Row(bottom) + x1;
    for (uint8_t* row = Screen.Row(top) + x1;; row += kScreenWidth) {
      std::memset(row, colour, width);
      if (row == last) break;
    }
    fill = BandFill{static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<int16_t>(top),
                    static_cast<int16_t>(bottom), colour};
    Screen.band_marks[band] = kDrawnSinceShown;
  }
}

void FloodRegion(int x, int y, uint8_t border, uint8_t colour) {
  if (!Inside(x, y) || Screen.At(x, y) == border) return;
  // Scanline fill; the visited marks let the fill colour equal colours already in the region.
  std::vector<uint8_t> seen(kScreenWidth * kScreenHeight, 0);
  std::vector<std::pair<int, int>> stack{{x, y}};
  auto open = [&](int px, int py) {
    int i = py * kScreenWidth + px;
    return !seen[i] && Screen.pixels[i] != border;
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < kScreenWidth - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      seen[sy * kScreenWidth + px] = 1;
      Screen.pixels[sy * kScreenWidth + px] = colour;
    }
    Screen.MarkRow(sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      for (int px = left; px <= right; ++px) {
        if (open(px, ny) && (px == left || !open(px - 1, ny))) stack.push_back({px, ny});
      }
    }
  }
}

}  // namespace platform
