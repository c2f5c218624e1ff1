#include "platform/hosts/window_title.h"

#include <cstdint>

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at `s` (a printable character), or 0.
size_t Utf8Length(std::string_view s) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  if (b0 >= 0x20 && b0 < 0x7F) return 1;
  size_t n;
  uint32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0;  // a control character, DEL, a stray continuation byte or an invalid lead
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  const bool c1_control = cp >= 0x80 && cp < 0xA0;
  if (overlong || surrogate || c1_control || cp > 0x10FFFF) return 0;
  return n;
}

std::string Printable(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    const size_t n = Utf8Length(name);
    if (n == 0) {
      out += kReplacement;
      name.remove_prefix(1);
    } else {
      out += name.substr(0, n);
      name.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace

std::string WindowTitle(const TitleFacts& facts) {
  std::string title = "Lumatrel";
  if (!facts.source_known) return title;
  title += " - ";
  title += facts.source.empty() ? "standard input" : Printable(facts.source);
  std::string pace = PaceText(facts.pace);
  if (facts.pace == kLivePace && facts.live_rate > 0) {
    pace += (facts.dump ? " (a dump), " : ", ") + PaceText(facts.live_rate);
  }
  title += " - " + pace + " (Ctrl+F11/F12)";
  if (!facts.sound.empty()) title += " - " + std::string(facts.sound);
  if (facts.paused) title += " - paused";
  if (facts.waiting_for_data) title += " - waiting for data";
  if (facts.waiting_for_data && facts.break_ends_wait) title += " - Ctrl+C ends";
  if (!facts.hint.empty()) title += " - " + std::string(facts.hint);
  return title;
}

}  // namespace platform
