// The pixel rules of the drawing operations on the screen, with clipping at its edges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graph/framebuffer.h"

namespace platform {

// Inline: two of these run every pass.
inline void DrawPixel(int x, int y, uint8_t colour) {
  if (static_cast<unsigned>(x) < kScreenWidth && static_cast<unsigned>(y) < kScreenHeight) {
    Screen.pixels[y * kScreenWidth + x] = colour;
    Screen.MarkRow(y);
  }
}
// Both ends included; a line and its reverse cover the same pixels.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour);

// One byte a pixel, row by row: an image of a tool's own (the font sheet, the drawing floor).
struct PixelImage {
  uint8_t* pixels;
  int width;
  int height;
  uint8_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * width; }
};
// The same pixels as DrawLine, clipped at the image's edges.
void DrawLineOn(const PixelImage& image, int x1, int y1, int x2, int y2, uint8_t colour);
// Both corners included.
void FillRect(int x1, int y1, int x2, int y2, uint8_t colour);
// Fills the 4-connected region around (x, y) of pixels not of the border colour.
void FloodRegion(int x, int y, uint8_t border, uint8_t colour);

}  // namespace platform
