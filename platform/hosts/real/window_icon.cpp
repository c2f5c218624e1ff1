#include "platform/hosts/real/window_icon.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/graph/framebuffer.h"

namespace platform {

namespace {

uint32_t Argb(uint8_t index) {
  return 0xFF000000u | kPalette[index & 0x0F];
}

// Width, height, then the pixels, for each size: 32-bit items as Xlib takes them (longs).
void SetX11Icon(Display* display, ::Window window) {
  std::vector<unsigned long> data;
  for (const WindowIconImage& image : WindowIconImages()) {
    data.push_back(static_cast<unsigned long>(image.size));
    data.push_back(static_cast<unsigned long>(image.size));
    for (int i = 0; i < image.size * image.size; ++i) data.push_back(Argb(image.pixels[i]));
  }
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

void SetSdlIcon(SDL_Window* window) {
  const WindowIconImage* pick = nullptr;
  for (const WindowIconImage& image : WindowIconImages()) {
    if (pick == nullptr || image.size <= 64) pick = &image;
  }
  if (pick == nullptr) return;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormat(0, pick->size, pick->size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  for (int y = 0; y < pick->size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < pick->size; ++x) row[x] = Argb(pick->pixels[y * pick->size + x]);
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

void SetWindowIcon(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    SetX11Icon(info.info.x11.display, info.info.x11.window);
    return;
  }
  SetSdlIcon(window);
}

}  // namespace platform
