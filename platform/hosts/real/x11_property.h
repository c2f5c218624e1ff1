// The X11 window under an SDL window, and its properties of 32-bit items (windows, atoms,
// cardinals) read whole by Xlib.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <vector>

namespace platform {

struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

// The display and window under `window`; none (display null) off X11.
X11Window X11Of(SDL_Window* window);

// The items of `window`'s property `name` of type `type`, at most `most` of them; none where it
// is not set or of another type or format.
std::vector<unsigned long> Property32(Display* display, ::Window window, Atom name, Atom type,
                                      long most);

}  // namespace platform
