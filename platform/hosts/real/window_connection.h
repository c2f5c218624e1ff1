// The window system's connection under an SDL window, for the host's one wait: the descriptor
// that becomes readable when events come, and whether any have been read off it already (into
// Xlib's or SDL's queue), which no wait on the descriptor would see.
#pragma once

#include <SDL.h>

namespace platform {

class WindowConnection {
 public:
  // The connection of this window; nothing known where it is not X11 (fd() is then -1).
  void Watch(SDL_Window* window);
  void Forget();
  // -1: no descriptor to wait on (no window, or a window system other than X11).
  int fd() const { return fd_; }
  // Sends the requests still buffered (a wait must not hold back what was drawn) and tells
  // whether events wait in a queue already.
  bool FlushAndLookQueued();

 private:
  void* display_ = nullptr;  // the X11 Display
  int fd_ = -1;
};

}  // namespace platform
