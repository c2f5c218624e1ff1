// Records what StrokeText hands its sink, for the font tests.
#pragma once

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

#include "platform/fonts/stroked_font.h"

namespace fonts_test {

struct Seg {
  int x1, y1, x2, y2;
  bool operator==(const Seg&) const = default;
};

struct Box {
  int min_x = INT_MAX;
  int min_y = INT_MAX;
  int max_x = INT_MIN;
  int max_y = INT_MIN;

  bool empty() const { return min_x > max_x; }
  void Add(int x, int y) {
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
  }
};

inline std::vector<Seg> Segments(int font, int size, int x, int y, std::string_view text) {
  std::vector<Seg> out;
  platform::StrokeText(
      font, size, x, y, text,
      [](void* ctx, int x1, int y1, int x2, int y2) {
        static_cast<std::vector<Seg>*>(ctx)->push_back({x1, y1, x2, y2});
      },
      &out);
  return out;
}

// Every pixel a segment covers lies inside the box of its two ends.
inline Box InkBox(int font, int size, int x, int y, std::string_view text) {
  Box box;
  for (const Seg& s : Segments(font, size, x, y, text)) {
    box.Add(s.x1, s.y1);
    box.Add(s.x2, s.y2);
  }
  return box;
}

// Rightmost column the text claims: its ink or the end of its advance, whichever is further.
inline int RightEnd(int font, int size, int x, std::string_view text) {
  const Box ink = InkBox(font, size, x, 0, text);
  return std::max(ink.max_x, x + platform::StrokeTextWidth(font, size, text) - 1);
}

// Lowest row the text may use: its ink or the bottom of its cell.
inline int BottomEnd(int font, int size, int y, std::string_view text) {
  const Box ink = InkBox(font, size, 0, y, text);
  return std::max(ink.max_y, y + platform::StrokeTextHeight(font, size) - 1);
}

}  // namespace fonts_test
