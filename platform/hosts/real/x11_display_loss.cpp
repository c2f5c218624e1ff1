#include "platform/hosts/real/x11_display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/hosts/real/display_loss.h"
#include "platform/hosts/real/x11_visibility.h"

namespace platform {

namespace {

::Window g_window = 0;  // 0: nothing watched

[[noreturn]] void LostDisplay(const char* why, int code) {
  ReportLostDisplay(why, code);
}

int OnXError(Display* display, XErrorEvent* error) {
  if (g_window == 0) return 0;  // the window is being closed anyway
  if (error->resourceid == g_window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    LostDisplay("window destroyed", 255);
  }
  char text[160];
  XGetErrorText(display, error->error_code, text, sizeof text);
  char why[240];
  std::snprintf(why, sizeof why, "X error: %s, request %d.%d", text, error->request_code,
                error->minor_code);
  LostDisplay(why, 1);
}

int OnXIOError(Display* display) {
  char why[200];
  std::snprintf(why, sizeof why, "connection to %s lost", DisplayString(display));
  LostDisplay(why, 1);
}

// Sees each window-system message as SDL reads it and keeps it out of the event queue. Queued,
// a message wakes SDL's wait, and SDL answers a queued event by sending its own window a wake-up
// message: when that comes back only once the next wait has begun (a busy X server), it is queued
// in turn, and the wait never waits again, with or without input.
int TakeX11Message(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg& message = *event->syswm.msg;
  if (message.subsystem == SDL_SYSWM_X11 && g_window != 0) {
    const XEvent& x = message.msg.x11.event;
    NoteX11Visibility(x);
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_window) {
      LostDisplay("window destroyed", 255);
    }
  }
  return 0;
}

}  // namespace

void InstallX11ErrorHandlers() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
}

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_window = info.info.x11.window;
  // After SDL's own start, so these are the handlers in force; SDL's temporary ones for calls
  // that may fail come and go on top of them.
  InstallX11ErrorHandlers();
  SDL_SetEventFilter(TakeX11Message, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void UnwatchX11Window() {
  g_window = 0;
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  SDL_SetEventFilter(nullptr, nullptr);
}

}  // namespace platform
