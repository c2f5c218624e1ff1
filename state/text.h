// Text: a string that carries its length, at most 255 characters, held in place.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct Text255 {
  uint8_t length = 0;
  std::array<char, 255> chars{};

  void Assign(std::string_view s) {
    length = static_cast<uint8_t>(s.size() < 255 ? s.size() : 255);
    for (int i = 0; i < length; ++i) chars[i] = s[i];
  }
  std::string_view View() const { return {chars.data(), length}; }
};
