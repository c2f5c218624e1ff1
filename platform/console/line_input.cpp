// The console's line input: echo and the editing keys of a DOS console line.
#include <array>

#include "platform/console/crt.h"
#include "platform/console/text_screen.h"
#include "platform/host.h"

namespace {

constexpr char kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kEnter = 13, kCtrlS = 19,
               kEsc = 27;

// Cursor back, blank, cursor back.
void EraseOne() {
  using platform::Text;
  Text.Back();
  platform::CurrentHost().TextMoveCursor(Text.row, Text.col);
  WriteText(" ");
  Text.Back();
  platform::CurrentHost().TextMoveCursor(Text.row, Text.col);
}

}  // namespace

int ReadLine(char* line) {
  // What was typed stays in the buffer after an erase, so Ctrl+D and Ctrl+F can type it again
  // as far as the line has ever reached.
  std::array<char, kLineInputMax> typed{};
  int length = 0;
  int reached = 0;
  auto append = [&](char c) {
    typed[length++] = c;
    if (length > reached) reached = length;
    WriteText(std::string_view(&c, 1));
  };
  for (;;) {
    char c = ReadKey();
    if (c == 0) {
      ReadKey();  // the scan code of an extended key: ignored
      continue;
    }
    auto u = static_cast<unsigned char>(c);
    if (u >= 32) {
      if (length < kLineInputMax) append(c);
    } else if (c == kBackspace || c == kCtrlS) {
      if (length > 0) {
        --length;
        EraseOne();
      }
    } else if (c == kEsc || c == kCtrlA) {
      while (length > 0) {
        --length;
        EraseOne();
      }
    } else if (c == kCtrlD) {
      if (length < reached) append(typed[length]);
    } else if (c == kCtrlF) {
      while (length < reached) append(typed[length]);
    } else if (c == kEnter) {
      WriteLineEnd();
      break;
    }
  }
  for (int i = 0; i < length; ++i) line[i] = typed[i];
  return length;
}
