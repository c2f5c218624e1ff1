// Reads Hershey fonts in James Hurt's .jhf format.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace fontgen {

struct Point {
  int x = 0;
  int y = 0;
};

// One glyph in font units: y grows downwards, x = 0 is the glyph's centre line.
struct JhfGlyph {
  int left = 0;   // left margin (pen position where the glyph starts)
  int right = 0;  // right margin (pen position where the next glyph starts)
  std::vector<std::vector<Point>> strokes;  // pen-down polylines
};

// Parses every glyph record of `in`; returns false and sets `error` on malformed input.
// Records may wrap over several lines; the vertex count decides where a record ends.
bool ReadJhf(std::istream& in, std::vector<JhfGlyph>& glyphs, std::string& error);

}  // namespace fontgen
