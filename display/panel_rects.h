// The rectangles of the screen layout, both corners included. Every clear and every check of
// a panel uses these.
#pragma once

struct Rect {
  int x1, y1, x2, y2;
};

inline constexpr Rect BottomShadowRect{30, 205, 600, 455};
inline constexpr Rect TopShadowRect{30, 10, 310, 195};
inline constexpr Rect StatusShadowRect{320, 10, 600, 195};
inline constexpr Rect StatusPanelRect{325, 5, 605, 190};
inline constexpr Rect TopPanelRect{35, 5, 315, 190};
inline constexpr Rect BottomPanelRect{35, 200, 605, 450};
// The value column of the status rows, which RefreshStatus clears.
inline constexpr Rect StatusValueRect{390, 45, 480, 170};

// Bar over a rectangle in the fill in effect.
void BarRect(const Rect& r);
