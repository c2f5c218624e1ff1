// The X screen a display name asks for: "host:display.screen", the screen 0 when not given.
#pragma once

#include <string_view>

namespace platform {

inline int X11ScreenOf(std::string_view name) {
  const size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return 0;
  const size_t dot = name.find('.', colon);
  if (dot == std::string_view::npos || dot + 1 == name.size()) return 0;
  int screen = 0;
  for (const char c : name.substr(dot + 1)) {
    if (c < '0' || c > '9' || screen > 1000) return 0;
    screen = screen * 10 + (c - '0');
  }
  return screen;
}

}  // namespace platform
