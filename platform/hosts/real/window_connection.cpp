#include "platform/hosts/real/window_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace platform {

void WindowConnection::Watch(SDL_Window* window) {
  Forget();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  display_ = info.info.x11.display;
  fd_ = ConnectionNumber(static_cast<Display*>(display_));
}

void WindowConnection::Forget() {
  display_ = nullptr;
  fd_ = -1;
}

bool WindowConnection::FlushAndLookQueued() {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  if (display_ == nullptr) return false;
  auto* display = static_cast<Display*>(display_);
  // XFlush also reads what has come (a system call, in vain nearly always): only when requests
  // wait in the output buffer.
  if (display->bufptr != display->buffer) XFlush(display);
  return XEventsQueued(display, QueuedAlready) > 0;
}

}  // namespace platform
