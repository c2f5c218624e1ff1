// A plain terminal: TERM unset, "dumb", or a type terminfo does not know or that cannot move its
// cursor. It gets the console's text as lines, as the console writes it, and nothing else: no
// mode switches, no alternate screen, no cursor moves (an erase at the prompt is a backspace).
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool IsPlainTerminal(const char* term);

class PlainText {
 public:
  void SetUtf8(bool utf8) { utf8_ = utf8; }
  // The console's bytes (printable ones and "\r\n") as the terminal shows them.
  std::string Write(std::string_view bytes);
  // The line input's erase moved the cursor back to `col` on its line: as many backspaces.
  std::string MoveCursor(int col);
  // ClrScr: a new line, so that what follows starts at the left.
  std::string Clear();

 private:
  int col_ = 0;
  bool utf8_ = true;
};

}  // namespace platform
