#include "platform/graph/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graph/framebuffer.h"

namespace platform {

Framebuffer Screen;

namespace {

bool Inside(int x, int y) {
  return static_cast<unsigned>(x) < kScreenWidth && static_cast<unsigned>(y) < kScreenHeight;
}

// Bresenham from the end with the smaller major coordinate, so the direction never matters.
template <bool kClip>
void Bresenham(int x1, int y1, int x2, int y2, uint8_t colour) {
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
    if (!kClip || Inside(x, y)) Screen.pixels[y * kScreenWidth + x] = colour;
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

}  // namespace

void DrawPixel(int x, int y, uint8_t colour) {
  if (Inside(x, y)) Screen.pixels[y * kScreenWidth + x] = colour;
}

void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  // Clipping is decided once per line: a line with both ends on the screen needs no test per pixel.
  if (Inside(x1, y1) && Inside(x2, y2)) {
    Bresenham<false>(x1, y1, x2, y2, colour);
  } else {
    Bresenham<true>(x1, y1, x2, y2, colour);
  }
}

void FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) std::memset(Screen.Row(y) + x1, colour, x2 - x1 + 1);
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
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      for (int px = left; px <= right; ++px) {
        if (open(px, ny) && (px == left || !open(px - 1, ny))) stack.push_back({px, ny});
      }
    }
  }
}

}  // namespace platform
