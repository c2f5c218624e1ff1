// The render's progress line for the terminal: frames, virtual time, speed as a multiple of real
// time and an estimate of the time left; rewritten in place at most a few times a second, with a
// carriage return and blanks alone (no escape sequence: a plain terminal, TERM=dumb or none,
// takes it too), never as wide as the terminal (so it never wraps onto another line).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

struct ProgressFigures {
  int64_t frames;
  double seconds;                  // virtual time rendered
  std::optional<double> expected;  // the render's likely length, when it can be told
  double wall;                     // real time spent
};

// "frame 1234  20.6 s of 60.0 s  8.1x real time  7 s left"; without an expected length
// "frame 1234  20.6 s  8.1x real time".
std::string ProgressText(const ProgressFigures& figures);

// The bytes that put `text` where a line of `shown` characters was, in a terminal `columns`
// wide: a carriage return, the text cut short of the last column, blanks over what is left of
// the old line. `*now_shown` becomes the characters the line now holds.
std::string OverLine(const std::string& text, size_t shown, int columns, size_t* now_shown);

class ProgressLine {
 public:
  // `terminal`: where the line goes; nothing is shown when it is not a terminal.
  explicit ProgressLine(FILE* terminal);
  // Shows the figures if the last showing is old enough.
  void Update(const ProgressFigures& figures);
  // Clears the line, so the closing message starts on a clean one.
  void Clear();

 private:
  FILE* out_;
  size_t shown_ = 0;  // characters on the line now
  double last_wall_ = -1;
};

}  // namespace platform
