#include "platform/hosts/real/x11_frame_extents.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "platform/hosts/real/x11_property.h"

namespace platform {

namespace {

// The four numbers of _NET_FRAME_EXTENTS, when the manager has set them.
bool ReadExtents(Display* display, ::Window window, Atom name, FrameExtents* frame) {
  const std::vector<unsigned long> v = Property32(display, window, name, XA_CARDINAL, 4);
  // A frame wider than a screen is no frame: left out rather than trusted.
  if (v.size() != 4 || v[0] >= 4096 || v[1] >= 4096 || v[2] >= 4096 || v[3] >= 4096) return false;
  *frame = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3])};
  return true;
}

// Whether the running manager lists `what` in _NET_SUPPORTED.
bool ManagerSupports(Display* display, Atom what) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const std::vector<unsigned long> atoms =
      Property32(display, DefaultRootWindow(display), supported, XA_ATOM, 1024);
  return std::find(atoms.begin(), atoms.end(), what) != atoms.end();
}

void SleepMs(int ms) {
  const timespec step{0, ms * 1000000L};
  nanosleep(&step, nullptr);
}

}  // namespace

FrameExtents X11FrameExtents(SDL_Window* window, int wait_ms) {
  FrameExtents frame;
  const auto [display, xwindow] = X11Of(window);
  if (display == nullptr) return frame;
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
