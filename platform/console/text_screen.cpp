#include "platform/console/text_screen.h"

namespace platform {

TextScreen Text;

void TextScreen::Clear() {
  for (auto& r : cells) r.fill(' ');
  row = 0;
  col = 0;
}

void TextScreen::NewLine() {
  col = 0;
  if (++row < kTextRows) return;
  for (int r = 1; r < kTextRows; ++r) cells[r - 1] = cells[r];
  cells[kTextRows - 1].fill(' ');
  row = kTextRows - 1;
}

void TextScreen::Put(char c) {
  cells[row][col] = c;
  if (++col == kTextColumns) NewLine();
}

void TextScreen::Back() {
  if (col > 0) {
    --col;
  } else if (row > 0) {
    --row;
    col = kTextColumns - 1;
  }
}

std::string TextScreen::Line(int r) const {
  std::string s(cells[r].begin(), cells[r].end());
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace platform
