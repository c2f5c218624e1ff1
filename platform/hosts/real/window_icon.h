// The window's icon: the program's own picture (a trace sweeping across a panel), drawn at build
// time by tools/icon, which writes the same pictures as the icon theme's PNG files.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

namespace platform {

struct WindowIconImage {
  int size;               // size x size pixels
  const uint8_t* pixels;  // palette indices, row by row
};

// Every size the window offers, smallest first (made at build time).
std::span<const WindowIconImage> WindowIconImages();

// On X every size at once (_NET_WM_ICON), for the window manager to pick from; elsewhere the
// one SDL takes. (SDL 2 gives a Wayland window no icon: there the compositor finds the
// installed one by the window's app_id, lumatrel.)
void SetWindowIcon(SDL_Window* window);

}  // namespace platform
