// The editor of a console line: echo and the editing keys of a DOS console line. The line input
// uses it, and so does a read of the console device as standard input.
#pragma once

namespace platform {

struct LineRules {
  int max;        // characters the line takes; more are ignored
  bool end_mark;  // Ctrl+Z is taken at the start of the line (shown as "^Z"): the end of data
};

inline constexpr char kEndMark = 26;  // Ctrl+Z

// A character that a name typed for the user (the command line's FILE, a dropped file) may
// hold: the editor ignores control characters, and DEL arrives as the Backspace key.
inline constexpr bool TypedAsGiven(unsigned char c) {
  return c >= 0x20 && c != 0x7F;
}

// Reads a line until Enter (echoed as a line end) into `line` (room for rules.max); returns
// its length.
int EditLine(char* line, const LineRules& rules);

}  // namespace platform
