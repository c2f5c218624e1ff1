#include "platform/hosts/render/render_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kShowEvery = 0.25;  // seconds of real time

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

ProgressLine::ProgressLine(FILE* terminal)
    : out_(terminal && ::isatty(::fileno(terminal)) ? terminal : nullptr) {}

void ProgressLine::Update(const ProgressFigures& figures) {
  if (!out_ || (last_wall_ >= 0 && figures.wall - last_wall_ < kShowEvery)) return;
  last_wall_ = figures.wall;
  std::fprintf(out_, "\r\033[K%s", ProgressText(figures).c_str());
  std::fflush(out_);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!out_ || !shown_) return;
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
  shown_ = false;
}

}  // namespace platform
