#include "tools/icon/icon_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graph/draw.h"

namespace tools {

namespace {

constexpr uint8_t kBackground = 7;  // light grey
constexpr uint8_t kShadow = 8;      // dark grey
constexpr uint8_t kPanel = 0;       // black
constexpr uint8_t kTrace = 10;      // light green, the trace's first colour

void Fill(const platform::PixelImage& image, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = std::max(y1, 0); y <= std::min(y2, image.height - 1); ++y) {
    std::fill(image.Row(y) + std::max(x1, 0), image.Row(y) + std::min(x2, image.width - 1) + 1,
              colour);
  }
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size), kBackground);
  const platform::PixelImage image{pixels.data(), size, size};
  const int margin = std::max(1, size / 16);
  const int shadow = std::max(1, size / 32);
  // The panel, its shadow below and to the left as on the screen.
  const int left = margin + shadow;
  const int top = margin;
  const int right = size - 1 - margin;
  const int bottom = size - 1 - margin - shadow;
  Fill(image, left - shadow, top + shadow, right - shadow, bottom + shadow, kShadow);
  Fill(image, left, top, right, bottom, kPanel);

  // One and a half periods of a sine, node to node as the sweep draws them.
  const int inset = std::max(1, size / 16);
  const int x0 = left + inset;
  const int x1 = right - inset;
  const double middle = (top + bottom) / 2.0;
  const double amplitude = (bottom - top) * 0.32;
  const int nodes = std::clamp(size / 4, 6, 40);
  const int thickness = std::max(1, size / 48);
  int px = x0;
  int py = static_cast<int>(std::lround(middle));
  for (int i = 1; i <= nodes; ++i) {
    const double t = static_cast<double>(i) / nodes;
    const int x = x0 + static_cast<int>(std::lround(t * (x1 - x0)));
    const int y =
        static_cast<int>(std::lround(middle - amplitude * std::sin(t * 3 * std::numbers::pi)));
    // Thicker at the larger sizes, so the trace reads the same at any size.
    for (int k = -(thickness - 1) / 2; k <= thickness / 2; ++k) {
      platform::DrawLineOn(image, px, py + k, x, y + k, kTrace);
    }
    px = x;
    py = y;
  }
  return pixels;
}

}  // namespace tools
