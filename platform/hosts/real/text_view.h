// What the terminal shows of the console's 80x25 text screen. Every cell is placed by its row and
// column (the terminal's own wrapping plays no part), cut at the terminal's width and height,
// one byte one cell: the code page 437 glyph the PC showed for it, where the terminal takes
// UTF-8, and '?' for a byte outside ASCII where it may not. A terminal narrower than the cursor's
// column shows the cursor's row moved left, so that the cursor and what was typed before it are
// in view (a name typed after the prompt). It remembers what it has shown, so an update writes
// only the cells that changed.
#pragma once

#include <array>
#include <string>

#include "platform/console/text_screen.h"

namespace platform {

class TextView {
 public:
  void SetSize(int rows, int cols);
  void SetUtf8(bool utf8) { utf8_ = utf8; }

  // The bytes that bring the terminal from what it shows to `screen`, cursor included.
  std::string Update(const TextScreen& screen);
  // `screen` whole, on a cleared terminal (after a clear, a resize, a stop).
  std::string Redraw(const TextScreen& screen);

 private:
  int TopFor(const TextScreen& screen) const;
  int LeftFor(const TextScreen& screen) const;  // the cursor row's first column in view
  char Wanted(const TextScreen& screen, int row, int col) const;  // model row, terminal column
  void AppendCell(char c, std::string& out) const;
  void AppendCursor(const TextScreen& screen, std::string& out) const;
  void AppendMove(int row, int col, std::string& out) const;  // model row, terminal column

  using Cells = std::array<std::array<char, kTextColumns>, kTextRows>;
  Cells shown_{};  // by model row and terminal column
  int rows_ = kTextRows;
  int cols_ = kTextColumns;
  int top_ = 0;  // the first model row on the terminal's first row
  bool utf8_ = true;
  bool valid_ = false;  // shown_ is what the terminal has
};

// Whether the terminal takes UTF-8, by the locale's variables as a program started from it sees
// them (LC_ALL, then LC_CTYPE, then LANG).
bool LocaleIsUtf8();

}  // namespace platform
