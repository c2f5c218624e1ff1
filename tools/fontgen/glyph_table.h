// Turns parsed .jhf glyphs into the flat segment table the runtime draws from.
#pragma once

#include <string>
#include <vector>

#include "tools/fontgen/jhf_reader.h"

namespace fontgen {

struct TableSegment {
  int x1, y1, x2, y2;
};

struct TableGlyph {
  int advance = 0;
  int first = 0;
  int count = 0;
};

struct GlyphTable {
  std::vector<TableGlyph> glyphs;
  std::vector<TableSegment> segments;
  int height = 0;  // top of the cell to the lowest descender
};

// Uses the first `count` glyphs. x becomes relative to each glyph's left margin and y
// relative to the highest point of the whole font, so every coordinate is >= 0.
bool BuildGlyphTable(const std::vector<JhfGlyph>& glyphs, int count, GlyphTable& table,
                     std::string& error);

}  // namespace fontgen
