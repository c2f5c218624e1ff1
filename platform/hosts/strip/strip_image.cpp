#include "platform/hosts/strip/strip_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fonts/stroked_font.h"
#include "platform/graph/draw.h"

namespace platform {

namespace {

constexpr int kGap = 12;  // between the items of a row

struct Pen {
  PixelImage image;
  uint8_t colour;
};

void Stroke(void* ctx, int x1, int y1, int x2, int y2) {
  auto* pen = static_cast<Pen*>(ctx);
  DrawLineOn(pen->image, x1, y1, x2, y2, pen->colour);
}

int Width(std::string_view text) {
  return StrokeTextWidth(kSmallFont, kStripTextSize, text);
}

// Draws text at x and returns where the next item starts.
int Text(StripImage& image, int x, int y, std::string_view text, int colour) {
  if (text.empty()) return x;
  Pen pen{{image.pixels.data(), kStripWidth, kStripRows}, static_cast<uint8_t>(colour)};
  StrokeText(kSmallFont, kStripTextSize, x, y, text, Stroke, &pen);
  return x + Width(text) + kGap;
}

// The text cut to `room` pixels: its end kept (a path's file name), "..." before it.
std::string Fitted(std::string_view text, int room) {
  if (Width(text) <= room) return std::string(text);
  while (!text.empty() && Width(std::string("...") + std::string(text)) > room) {
    text.remove_prefix(1);
  }
  return "..." + std::string(text);
}

void Fill(StripImage& image, const StripRect& r, int colour) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    std::fill_n(image.pixels.begin() + y * kStripWidth + r.x, r.w, static_cast<uint8_t>(colour));
  }
}

}  // namespace

void DrawStrip(const StripText& text, StripImage& image) {
  image.pixels.fill(kStripBackground);
  // First row: the source, cut to leave room for the rest, then where, the pace, the sound,
  // the state.
  const int rest =
      Width(text.position) + Width(text.pace) + Width(text.sound) + Width(text.state) + 4 * kGap;
  const int name_room = std::max(kStripRight - kStripMargin - rest, 60);
  int x =
      Text(image, kStripMargin, kStripFirstRowTop, Fitted(text.name, name_room), kStripTextColour);
  x = Text(image, x, kStripFirstRowTop, text.position, kStripTextColour);
  x = Text(image, x, kStripFirstRowTop, text.pace, kStripQuietColour);
  x = Text(image, x, kStripFirstRowTop, text.sound, kStripQuietColour);
  Text(image, x, kStripFirstRowTop, text.state, kStripStateColour);

  // Second row: the bar (a regular file only), then the hint or a note, right-aligned.
  int hint_left = kStripMargin;
  if (text.bar) {
    Fill(image, kStripBar, kStripQuietColour);
    const StripRect trough{kStripBar.x + 1, kStripBar.y + 1, kStripBar.w - 2, kStripBar.h - 2};
    Fill(image, trough, kStripTrough);
    // Trough pixel i is filled once the position passes its middle.
    const int filled = static_cast<int>(std::lround(std::clamp(*text.bar, 0.0, 1.0) * trough.w));
    Fill(image, {trough.x, trough.y, filled, trough.h}, kStripFill);
    hint_left = kStripHintLeft;
  }
  const std::string hint = Fitted(text.hint, kStripRight - hint_left);
  Text(image, kStripRight - Width(hint), kStripSecondRowTop, hint, kStripQuietColour);
}

}  // namespace platform
