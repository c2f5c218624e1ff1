// The console's line input and the line editor behind it.
#include <array>
#include <string_view>

#include "platform/console/crt.h"
#include "platform/console/line_editor.h"
#include "platform/console/text_screen.h"
#include "platform/host.h"

namespace platform {

namespace {

constexpr char kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kEnter = 13, kCtrlS = 19,
               kEsc = 27;
constexpr int kLongestLine = 255;

// Cursor back, blank, cursor back.
void EraseColumn() {
  Text.Back();
  CurrentHost().TextMoveCursor(Text.row, Text.col);
  WriteText(" ");
  Text.Back();
  CurrentHost().TextMoveCursor(Text.row, Text.col);
}

// The end mark is shown as "^Z" and takes two columns; everything else one.
void Echo(char c) {
  if (c == kEndMark) {
    WriteText("^Z");
  } else {
    WriteText(std::string_view(&c, 1));
  }
}

void Erase(char c) {
  for (int i = c == kEndMark ? 2 : 1; i > 0; --i) EraseColumn();
}

}  // namespace

int EditLine(char* line, const LineRules& rules) {
  // What was typed stays in the buffer after an erase, so Ctrl+D and Ctrl+F can type it again
  // as far as the line has ever reached.
  std::array<char, kLongestLine> typed{};
  const int max = rules.max < kLongestLine ? rules.max : kLongestLine;
  int length = 0;
  int reached = 0;
  auto append = [&](char c) {
    if (length >= max) return;
    typed[length++] = c;
    if (length > reached) reached = length;
    Echo(c);
  };
  for (;;) {
    char c = ReadKey();
    if (c == 0) {
      ReadKey();  // the scan code of an extended key: ignored
      continue;
    }
    auto u = static_cast<unsigned char>(c);
    // A typed character; the end mark (Ctrl+Z) only where the rules take it, at a line's start.
    if (u >= 32 || (c == kEndMark && rules.end_mark && length == 0)) {
      append(c);
    } else if (c == kBackspace || c == kCtrlS) {
      if (length > 0) Erase(typed[--length]);
    } else if (c == kEsc || c == kCtrlA) {
      while (length > 0) Erase(typed[--length]);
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

}  // namespace platform

int ReadLine(char* line) {
  return platform::EditLine(line, {kLineInputMax, false});
}
