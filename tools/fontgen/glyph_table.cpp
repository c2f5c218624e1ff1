#include "tools/fontgen/glyph_table.h"

#include <algorithm>
#include <climits>

namespace fontgen {
namespace {

// Side bearing given to a glyph whose recorded margins do not enclose its ink.
constexpr int kRepairBearing = 2;

// A few records carry broken margins (triplex 'J' is recorded with zero width); derive
// them from the ink so the glyph neither overlaps its neighbours nor sticks out left.
void RepairMargins(const JhfGlyph& glyph, int& left, int& right) {
  left = glyph.left;
  right = glyph.right;
  int min_x = INT_MAX;
  int max_x = INT_MIN;
  for (const auto& stroke : glyph.strokes) {
    for (const Point& p : stroke) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
    }
  }
  if (min_x == INT_MAX) return;
  if (min_x < left || max_x > right) {
    left = std::min(left, min_x - kRepairBearing);
    right = std::max(right, max_x + kRepairBearing);
  }
}

}  // namespace

bool BuildGlyphTable(const std::vector<JhfGlyph>& glyphs, int count, GlyphTable& table,
                     std::string& error) {
  if (static_cast<int>(glyphs.size()) < count) {
    error = "font has " + std::to_string(glyphs.size()) + " glyphs, need " + std::to_string(count);
    return false;
  }
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (int i = 0; i < count; ++i) {
    for (const auto& stroke : glyphs[i].strokes) {
      for (const Point& p : stroke) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
      }
    }
  }
  if (top > bottom) {
    error = "font has no ink";
    return false;
  }
  table = GlyphTable{};
  table.height = bottom - top;
  for (int i = 0; i < count; ++i) {
    int left = 0;
    int right = 0;
    RepairMargins(glyphs[i], left, right);
    TableGlyph entry;
    entry.advance = right - left;
    entry.first = static_cast<int>(table.segments.size());
    for (const auto& stroke : glyphs[i].strokes) {
      // A lone vertex is a dot: keep it as a zero-length segment so it still draws.
      const std::size_t last = stroke.size() > 1 ? stroke.size() - 1 : 1;
      for (std::size_t k = 0; k < last; ++k) {
        const Point& a = stroke[k];
        const Point& b = stroke[std::min(k + 1, stroke.size() - 1)];
        table.segments.push_back({a.x - left, a.y - top, b.x - left, b.y - top});
      }
    }
    entry.count = static_cast<int>(table.segments.size()) - entry.first;
    table.glyphs.push_back(entry);
  }
  return true;
}

}  // namespace fontgen
