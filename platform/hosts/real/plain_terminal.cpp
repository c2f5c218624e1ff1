#include "platform/hosts/real/plain_terminal.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/console/code_page_437.h"

// term.h defines short macros (lines, columns, ...): it comes last, in this file only.
#include <curses.h>
#include <term.h>

namespace platform {

bool IsPlainTerminal(const char* term) {
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return true;
  int error = 0;
  // With an error pointer an unknown type is reported here, not printed.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return true;
  char name[] = "cup";
  const char* cup = tigetstr(name);
  const bool moves = cup != nullptr && reinterpret_cast<intptr_t>(cup) != -1;
  del_curterm(cur_term);
  return !moves;
}

std::string PlainText::Write(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      col_ = 0;
      out.push_back(c);
    } else if (c == '\n') {
      out.push_back(c);
    } else if (byte >= 0x20 && byte < 0x7F) {
      ++col_;
      out.push_back(c);
    } else {
      ++col_;
      if (utf8_) {
        AppendCp437Utf8(byte, out);
      } else {
        out.push_back(byte == 0 ? ' ' : '?');
      }
    }
  }
  return out;
}

std::string PlainText::MoveCursor(int col) {
  // Only back along the line being written can a plain terminal go.
  if (col >= col_ || col < 0) return "";
  std::string out(static_cast<size_t>(col_ - col), '\b');
  col_ = col;
  return out;
}

std::string PlainText::Clear() {
  const bool at_left = col_ == 0;
  col_ = 0;
  return at_left ? "" : "\r\n";
}

}  // namespace platform
