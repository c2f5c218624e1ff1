// Waiting on the window's X connection beside other descriptors: SDL's own wait knows only its
// connection.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/hosts/real/sdl_window.h"

namespace platform {

namespace {

Display* X11Display(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

int SdlWindow::EventFd() const {
  Display* display = X11Display(window_);
  return display != nullptr ? ConnectionNumber(display) : -1;
}

bool SdlWindow::ReadyToWait() {
  Display* display = X11Display(window_);
  if (display == nullptr) return true;
  // What Xlib has read already would never make the connection readable: SDL takes it into its
  // queue first, and what the host has asked of the server goes out.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
  XFlush(display);
  return XEventsQueued(display, QueuedAlready) == 0;
}

}  // namespace platform
