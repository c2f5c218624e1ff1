#include "tools/fontsheet/png_canvas.h"

#include <cstddef>

#include "platform/graph/draw.h"
#include "platform/png/indexed_png.h"

namespace fontsheet {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kBlack) {}

void Canvas::Plot(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

// The program's own line rule, so the sheet shows the pixels the program draws.
void Canvas::Line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  platform::DrawLineOn({pixels_.data(), width_, height_}, x1, y1, x2, y2, colour);
}

void Canvas::Magnify(int sx, int sy, int w, int h, int dx, int dy, int factor) {
  for (int y = 0; y < h * factor; ++y) {
    for (int x = 0; x < w * factor; ++x) {
      const int px = sx + x / factor;
      const int py = sy + y / factor;
      if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      Plot(dx + x, dy + y, pixels_[static_cast<std::size_t>(py) * width_ + px]);
    }
  }
}

bool Canvas::WritePng(const std::string& path, std::string& error) const {
  if (platform::WriteIndexedPng(path, pixels_.data(), width_, height_)) return true;
  error = "cannot write " + path;
  return false;
}

}  // namespace fontsheet
