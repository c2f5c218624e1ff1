/*
 * Finds the X11 handles behind an SDL window and copies window properties into vectors, with an
 * empty result standing for a property that could not be read as asked.
 */
#include "platform/hosts/real/x11_property.h"

#include <SDL_syswm.h>

namespace platform {

X11Window X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the rest.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  return {info.info.x11.display, info.info.x11.window};
}

std::vector<unsigned long> Property32(Display* display, ::Window window, Atom name, Atom type,
                                      long most) {
  Atom got_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, name, 0, most, False, type, &got_type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && got_type == type && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  // Outside the branch above, since Xlib may have allocated data even when the type or format did
  // not match.
  if (data != nullptr) XFree(data);
  return items;
}

}  // namespace platform
