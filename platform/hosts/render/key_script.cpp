#include "platform/hosts/render/key_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/keyboard/key_names.h"

namespace platform {

namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A time as written: digits with an optional fraction, no sign, no exponent.
bool ParseSeconds(std::string_view text, double* seconds) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      std::count(text.begin(), text.end(), '.') > 1 || text == ".") {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *seconds);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(*seconds);
}

// A word as an error quotes it: printable ASCII as it is, the rest as \xNN, so that a binary
// script puts no control bytes on the terminal; a long word cut short.
std::string Shown(std::string_view word) {
  constexpr size_t kLongestShown = 40;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < word.size() && i < kLongestShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += static_cast<char>(c);
    } else {
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 15];
    }
  }
  if (word.size() > kLongestShown) text += "...";
  return text;
}

}  // namespace

std::variant<std::vector<TimedKey>, KeyScriptError> ParseKeyScript(std::string_view text) {
  std::vector<TimedKey> keys;
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    if (Blank(text[i])) {
      if (text[i] == '\n') ++line;
      ++i;
      continue;
    }
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !Blank(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    i = end;
    const auto where = "line " + std::to_string(line) + ": ";
    const size_t colon = word.find(':');
    double seconds = 0;
    if (colon == std::string_view::npos || !ParseSeconds(word.substr(0, colon), &seconds)) {
      return KeyScriptError{where + "'" + Shown(word) + "' is not SECONDS:KEY"};
    }
    const std::string_view name = word.substr(colon + 1);
    const auto key = KeyByName(name);
    if (!key) return KeyScriptError{where + "unknown key name '" + Shown(name) + "'"};
    keys.push_back({seconds, *key});
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const TimedKey& a, const TimedKey& b) { return a.seconds < b.seconds; });
  return keys;
}

}  // namespace platform
