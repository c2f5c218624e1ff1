#include "platform/hosts/real/x11_visibility.h"

#include <SDL_syswm.h>

namespace platform {

namespace {

::Window g_window = 0;
bool g_covered = false;

}  // namespace

void WatchX11Visibility(SDL_Window* window) {
  UnwatchX11Visibility();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return;
  g_window = info.info.x11.window;
  XSelectInput(display, g_window, attributes.your_event_mask | VisibilityChangeMask);
}

void UnwatchX11Visibility() {
  g_window = 0;
  g_covered = false;
}

void NoteX11Visibility(const XEvent& event) {
  if (g_window == 0) return;
  if (event.type == VisibilityNotify && event.xvisibility.window == g_window) {
    g_covered = event.xvisibility.state == VisibilityFullyObscured;
  } else if (event.type == UnmapNotify && event.xunmap.window == g_window) {
    g_covered = false;  // told again once mapped
  }
}

bool X11WindowCovered() {
  return g_covered;
}

}  // namespace platform
