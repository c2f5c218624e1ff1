#include "platform/hosts/real/x11_frame_extents.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <time.h>

namespace platform {

namespace {

// The four numbers of _NET_FRAME_EXTENTS, when the manager has set them.
bool ReadExtents(Display* display, ::Window window, Atom name, FrameExtents* frame) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, name, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    // A frame wider than a screen is no frame: left out rather than trusted.
    if (v[0] < 4096 && v[1] < 4096 && v[2] < 4096 && v[3] < 4096) {
      *frame = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                static_cast<int>(v[3])};
      found = true;
    }
  }
  if (data != nullptr) XFree(data);
  return found;
}

// Whether the running manager lists `what` in _NET_SUPPORTED.
bool ManagerSupports(Display* display, Atom what) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 1024, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == what;
  }
  if (data != nullptr) XFree(data);
  return found;
}

void SleepMs(int ms) {
  const timespec step{0, ms * 1000000L};
  nanosleep(&step, nullptr);
}

}  // namespace

FrameExtents X11FrameExtents(SDL_Window* window, int wait_ms) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  FrameExtents frame;
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return frame;
  }
  Display* display = info.info.x11.display;
  const ::Window xwindow = info.info.x11.window;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (ReadExtents(display, xwindow, extents, &frame)) return frame;
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (!ManagerSupports(display, request)) return frame;
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = xwindow;
  ask.xclient.message_type = request;
  ask.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  // The answer is a property change on a window SDL reads the events of: looked for, not taken
  // from its queue. A manager answers within a round trip or two.
  constexpr int kStepMs = 2;
  for (int waited = 0; waited < wait_ms; waited += kStepMs) {
    XSync(display, False);
    if (ReadExtents(display, xwindow, extents, &frame)) return frame;
    SleepMs(kStepMs);
  }
  return frame;
}

}  // namespace platform
