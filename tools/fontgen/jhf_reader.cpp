#include "tools/fontgen/jhf_reader.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

namespace fontgen {
namespace {

constexpr char kOrigin = 'R';  // coordinates are offsets from this character

class Cursor {
 public:
  explicit Cursor(const std::string& text) : text_(text) {}

  bool AtEnd() {
    while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
    return pos_ >= text_.size();
  }

  // Next character of the current record, skipping line breaks inside it.
  bool Next(char& c) {
    if (AtEnd()) return false;
    c = text_[pos_++];
    return true;
  }

  std::size_t line() const {
    std::size_t n = 1;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) n += text_[i] == '\n';
    return n;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

bool ReadNumber(Cursor& cur, int width, int& value) {
  value = 0;
  bool any_digit = false;
  for (int i = 0; i < width; ++i) {
    char c = 0;
    if (!cur.Next(c)) return false;
    if (c == ' ' && !any_digit) continue;
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    any_digit = true;
  }
  return any_digit;
}

bool ReadGlyph(Cursor& cur, JhfGlyph& glyph, std::string& error) {
  int id = 0;
  int count = 0;
  if (!ReadNumber(cur, 5, id) || !ReadNumber(cur, 3, count) || count < 1) {
    error = "bad record header near line " + std::to_string(cur.line());
    return false;
  }
  bool pen_up = true;
  for (int i = 0; i < count; ++i) {
    char cx = 0;
    char cy = 0;
    if (!cur.Next(cx) || !cur.Next(cy)) {
      error = "record cut short near line " + std::to_string(cur.line());
      return false;
    }
    if (i > 0 && cx == ' ' && cy == kOrigin) {
      pen_up = true;
      continue;
    }
    if (cx < ' ' || cx > '~' || cy < ' ' || cy > '~') {
      error = "bad coordinate near line " + std::to_string(cur.line());
      return false;
    }
    const Point p{cx - kOrigin, cy - kOrigin};
    if (i == 0) {
      glyph.left = p.x;
      glyph.right = p.y;
      continue;
    }
    if (pen_up) glyph.strokes.emplace_back();
    glyph.strokes.back().push_back(p);
    pen_up = false;
  }
  return true;
}

}  // namespace

bool ReadJhf(std::istream& in, std::vector<JhfGlyph>& glyphs, std::string& error) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Cursor cur(text);
  while (!cur.AtEnd()) {
    JhfGlyph glyph;
    if (!ReadGlyph(cur, glyph, error)) return false;
    glyphs.push_back(std::move(glyph));
  }
  return true;
}

}  // namespace fontgen
