// The graphics kernel's two stroked fonts, drawn as line segments.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int kTriplexFont = 1;
inline constexpr int kSmallFont = 2;
inline constexpr int kMinStrokeSize = 1;
inline constexpr int kMaxStrokeSize = 10;

// Receives each stroke as a line segment in screen pixels, both ends included.
using StrokeSink = void (*)(void* ctx, int x1, int y1, int x2, int y2);

// Draws `text` with its top-left corner at (x, y): font 1 = triplex, 2 = small (simplex);
// size 1..10 (values outside clamp to that range) scales by 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2,
// 5/2, 3, 4. y is the top of the cell, so nothing is drawn above it. Bytes outside 32..126
// draw nothing but advance like a blank. Other font numbers draw nothing.
void StrokeText(int font, int size, int x, int y, std::string_view text, StrokeSink sink,
                void* ctx);

// Advance width in pixels: the next text starts at x + StrokeTextWidth(...).
int StrokeTextWidth(int font, int size, std::string_view text);

// Pixel rows from the top of the cell to the lowest descender, both included.
int StrokeTextHeight(int font, int size);

}  // namespace platform
