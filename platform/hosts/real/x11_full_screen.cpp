#include "platform/hosts/real/x11_full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

X11Window X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  return {info.info.x11.display, info.info.x11.window};
}

// The window named by a WINDOW property, or 0.
::Window WindowProperty(Display* display, ::Window of, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Window found = 0;
  if (XGetWindowProperty(display, of, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    found = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return found;
}

// An EWMH manager names a check window on the root, and the check window names itself.
bool ManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window root = DefaultRootWindow(display);
  const ::Window named = WindowProperty(display, root, check);
  return named != 0 && WindowProperty(display, named, check) == named;
}

bool StateHasFullScreen(Display* display, ::Window window) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == full;
  }
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace

X11FullScreenState X11FullScreenNow(SDL_Window* window) {
  const X11Window x = X11Of(window);
  if (x.display == nullptr) return X11FullScreenState::kNotX11;
  if (!ManagerRuns(x.display)) return X11FullScreenState::kNoManager;
  return StateHasFullScreen(x.display, x.window) ? X11FullScreenState::kFull
                                                 : X11FullScreenState::kWindowed;
}

void X11AskFullScreen(SDL_Window* window, bool full) {
  const X11Window x = X11Of(window);
  if (x.display == nullptr) return;
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  constexpr long kFromAnApplication = 1;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = x.window;
  e.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = full ? kAdd : kRemove;
  e.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
  e.xclient.data.l[2] = 0;
  e.xclient.data.l[3] = kFromAnApplication;
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(x.display);
}

}  // namespace platform
