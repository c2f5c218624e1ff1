// Where things lie in the status strip: a band of 640 x kStripRows pixels under the 640x480
// picture, shown at the picture's scale. Two rows of small stroked text; the bar of the file's
// position at the left of the second row, the hint (or a note) beside it.
#pragma once

namespace platform {

inline constexpr int kStripWidth = 640;
inline constexpr int kStripRows = 28;

struct StripRect {
  int x, y, w, h;
  bool Holds(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr int kStripMargin = 4;
inline constexpr int kStripFirstRowTop = 2;
inline constexpr int kStripSecondRowTop = 15;
inline constexpr int kStripTextSize = 4;  // the small stroked font's size: 11 rows a line
// The bar as drawn, and the area a click or drag on it takes (a little taller, for the hand).
inline constexpr StripRect kStripBar{kStripMargin, 16, 248, 9};
inline constexpr StripRect kStripBarTarget{kStripMargin, 13, 248, 15};
// The text right of the bar ends here.
inline constexpr int kStripHintLeft = kStripBar.x + kStripBar.w + 8;
inline constexpr int kStripRight = kStripWidth - kStripMargin;

// Colours, as palette indices.
inline constexpr int kStripBackground = 8;  // dark grey: the host's, not the program's
inline constexpr int kStripTextColour = 15;
inline constexpr int kStripQuietColour = 7;
inline constexpr int kStripStateColour = 14;
inline constexpr int kStripTrough = 0;
inline constexpr int kStripFill = 11;

// How far into the file a point of the strip is, 0..1, as the bar's filling shows it: x in strip
// pixels, not whole (a window pixel at a scale above 1 is a fraction of a strip pixel), where the
// trough inside the bar's frame runs from kStripBar.x + 1 to kStripBar.x + kStripBar.w - 1.
inline double StripBarFraction(double x) {
  const double f = (x - (kStripBar.x + 1)) / (kStripBar.w - 2);
  return f < 0 ? 0 : f > 1 ? 1 : f;
}

}  // namespace platform
