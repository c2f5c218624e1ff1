// The X window behind an SDL window, apart from the tests that use it: SDL_syswm.h brings all of
// Xlib's macros (None, Bool, Status), which break the headers of a test.
#pragma once

#include <SDL.h>

namespace platform {

// The window's X id; 0 when it is not an X11 window.
unsigned long X11WindowOf(SDL_Window* window);

}  // namespace platform
