#include "tests/realhost/x11_cover.h"

#include <X11/Xlib.h>

namespace testing_support {

ScreenCover::ScreenCover() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0,
                          static_cast<unsigned>(DisplayWidth(display, screen)),
                          static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(display, window_);
  XSync(display, False);
  display_ = display;
}

ScreenCover::~ScreenCover() {
  if (display_ == nullptr) return;
  auto* display = static_cast<Display*>(display_);
  XDestroyWindow(display, window_);
  XSync(display, False);
  XCloseDisplay(display);
}

}  // namespace testing_support
