#include "platform/hosts/strip/strip_text.h"

#include <cstdio>

namespace platform {

namespace {

// A name as it can be shown: bytes that are not printable ASCII or UTF-8 lead or continuation
// bytes show as '?'.
std::string Shown(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    out += (b < 0x20 || b == 0x7F) ? '?' : c;
  }
  return out;
}

std::string TimeAt(int64_t bytes, Pace pace) {
  return ClockText(bytes * 10 / pace);
}

}  // namespace

std::string ClockText(int64_t tenths) {
  if (tenths < 0) tenths = 0;
  const int64_t seconds = tenths / 10;
  char text[40];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(tenths % 10));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(tenths % 10));
  }
  return text;
}

std::string PositionText(const StripFacts& facts) {
  if (!facts.regular) return ClockText(facts.elapsed_ms / 100);
  if (facts.pace <= 0) {  // full speed (or live): no time of its own
    return std::to_string(facts.position) + " / " + std::to_string(facts.size) + " bytes";
  }
  return TimeAt(facts.position, facts.pace) + " / " + TimeAt(facts.size, facts.pace);
}

std::string StripLine(const StripText& text) {
  std::string line;
  auto add = [&line](const std::string& part) {
    if (part.empty()) return;
    if (!line.empty()) line += "  ";
    line += part;
  };
  add(text.name);
  std::string position = text.position;
  if (text.bar) position += " (" + std::to_string(static_cast<int>(*text.bar * 100)) + "%)";
  add(position);
  add(text.pace);
  add(text.sound);
  add(text.state);
  if (text.hint != kStripHint) add(text.hint);
  return line;
}

StripText StripTextOf(const StripFacts& facts) {
  StripText text;
  text.hint = facts.note.empty() ? std::string(kStripHint) : std::string(facts.note);
  if (!facts.source_known) return text;
  text.name = facts.name.empty() ? "standard input" : Shown(facts.name);
  text.position = PositionText(facts);
  if (facts.regular) {
    const int64_t at = facts.position < facts.size ? facts.position : facts.size;
    text.bar = facts.size > 0 ? static_cast<double>(at) / static_cast<double>(facts.size) : 1.0;
  }
  text.pace = facts.live ? "live" : PaceText(facts.pace);
  text.sound = facts.sound;
  if (facts.paused) {
    text.state = "paused, a key goes on";
  } else if (facts.waiting) {
    text.state = "waiting for data";
  } else if (facts.ended) {
    text.state = "end of data";
  }
  return text;
}

}  // namespace platform
