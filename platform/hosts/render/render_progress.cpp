#include "platform/hosts/render/render_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kShowEvery = 0.25;  // seconds of real time
constexpr int kUnknownColumns = 80;  // a terminal that cannot tell its width

int Columns(FILE* terminal) {
  winsize size{};
  if (::ioctl(::fileno(terminal), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    return kUnknownColumns;
  }
  return size.ws_col;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string ProgressText(const ProgressFigures& f) {
  std::string text = "frame " + std::to_string(f.frames) + "  " + Fixed(f.seconds, 1) + " s";
  if (f.expected) text += " of " + Fixed(*f.expected, 1) + " s";
  if (f.wall > 0 && f.seconds > 0) {
    const double speed = f.seconds / f.wall;
    text += "  " + Fixed(speed, 1) + "x real time";
    if (f.expected) {
      const double left = std::max(0.0, *f.expected - f.seconds) / speed;
      text += "  " + Fixed(std::ceil(left), 0) + " s left";
    }
  }
  return text;
}

std::string OverLine(const std::string& text, size_t shown, int columns, size_t* now_shown) {
  // The last column is left alone: a terminal may wrap as soon as it is written.
  const size_t room = columns > 1 ? static_cast<size_t>(columns - 1) : 0;
  const size_t length = std::min(text.size(), room);
  std::string out(1, '\r');
  out.append(text, 0, length);
  if (shown > length) out.append(std::min(shown, room) - length, ' ');
  *now_shown = length;
  return out;
}

ProgressLine::ProgressLine(FILE* terminal)
    : out_(terminal && ::isatty(::fileno(terminal)) ? terminal : nullptr) {}

void ProgressLine::Update(const ProgressFigures& figures) {
  if (!out_ || (last_wall_ >= 0 && figures.wall - last_wall_ < kShowEvery)) return;
  last_wall_ = figures.wall;
  std::fputs(OverLine(ProgressText(figures), shown_, Columns(out_), &shown_).c_str(), out_);
  std::fflush(out_);
}

void ProgressLine::Clear() {
  if (!out_ || shown_ == 0) return;
  std::fputs((OverLine("", shown_, Columns(out_), &shown_) + "\r").c_str(), out_);
  std::fflush(out_);
}

}  // namespace platform
