// The 80x25 text screen: characters and the cursor, as the console shows them.
#pragma once

#include <array>
#include <string>

namespace platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

struct TextScreen {
  std::array<std::array<char, kTextColumns>, kTextRows> cells;
  int row = 0;  // cursor, 0-based
  int col = 0;

  TextScreen() { Clear(); }
  void Clear();
  void Put(char c);  // at the cursor; wraps after the last column, scrolls below the last row
  void NewLine();    // line end: start of the next line, scrolling below the last row
  void Back();       // one column back (to the end of the previous row from the first column)
  std::string Line(int r) const;  // row r, trailing blanks trimmed
};

extern TextScreen Text;

}  // namespace platform
