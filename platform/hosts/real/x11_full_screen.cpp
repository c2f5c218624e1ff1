#include "platform/hosts/real/x11_full_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/hosts/real/x11_property.h"

namespace platform {

namespace {

// The window named by a WINDOW property, or 0.
::Window WindowProperty(Display* display, ::Window of, Atom name) {
  const std::vector<unsigned long> named = Property32(display, of, name, XA_WINDOW, 1);
  return named.size() == 1 ? static_cast<::Window>(named[0]) : 0;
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
  const std::vector<unsigned long> atoms = Property32(display, window, state, XA_ATOM, 64);
  return std::find(atoms.begin(), atoms.end(), full) != atoms.end();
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
