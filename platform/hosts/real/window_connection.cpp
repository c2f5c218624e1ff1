#include "platform/hosts/real/window_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include "platform/hosts/real/wayland_client.h"

namespace platform {

void WindowConnection::Watch(SDL_Window* window) {
  Forget();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return;
  if (info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(static_cast<Display*>(display_));
    return;
  }
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display != nullptr) {
    wayland_ = LoadedWaylandClient();
    if (wayland_ == nullptr) return;
    display_ = info.info.wl.display;
    fd_ = wayland_->get_fd(display_);
  }
#endif
}

void WindowConnection::Forget() {
  display_ = nullptr;
  wayland_ = nullptr;
  fd_ = -1;
}

bool WindowConnection::FlushAndLookQueued() {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  if (display_ == nullptr) return false;
  if (wayland_ != nullptr) {
    // Events read but not yet dispatched make the read's preparation fail.
    if (wayland_->prepare_read(display_) != 0) return true;
    wayland_->cancel_read(display_);
    wayland_->flush(display_);
    return false;
  }
  auto* display = static_cast<Display*>(display_);
  // XFlush also reads what has come (a system call, in vain nearly always): only when requests
  // wait in the output buffer.
  if (display->bufptr != display->buffer) XFlush(display);
  return XEventsQueued(display, QueuedAlready) > 0;
}

}  // namespace platform
