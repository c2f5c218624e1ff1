// The window system's connection under an SDL window, for the host's one wait: the descriptor
// that becomes readable when events come, and whether any have been read off it already (into
// Xlib's, libwayland's or SDL's queue), which no wait on the descriptor would see.
#pragma once

#include <SDL.h>

#include "platform/hosts/real/wayland_client.h"

namespace platform {

class WindowConnection {
 public:
  // The connection of this window (X11 or Wayland); nothing known elsewhere (fd() is then -1).
  void Watch(SDL_Window* window);
  void Forget();
  // -1: no descriptor to wait on (no window, or another window system).
  int fd() const { return fd_; }
  // Sends the requests still buffered (a wait must not hold back what was drawn) and tells
  // whether events wait in a queue already.
  bool FlushAndLookQueued();
  // Whether SDL must be pumped on a clock as well: on Wayland it repeats a held key itself,
  // with no event on the connection for each repeat.
  bool PumpWhileKeysHeld() const { return wayland_ != nullptr; }

 private:
  void* display_ = nullptr;                 // the X11 Display or the wl_display
  const WaylandClient* wayland_ = nullptr;  // the client library's calls, on Wayland
  int fd_ = -1;
};

}  // namespace platform
