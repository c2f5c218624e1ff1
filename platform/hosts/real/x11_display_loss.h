// The X display going away under the window: another client destroying it, or the connection
// lost (the server killed, the client killed by xkill). Left to Xlib, that prints several lines
// while the terminal is raw and exits with 1. Here the terminal is given back first, then one
// line goes to standard error: "lumatrel: lost the display (...)", and the process ends with
// 255 for a destroyed window (it is a close) or 1 for a lost connection or another X error.
#pragma once

#include <SDL.h>

struct SDL_SysWMmsg;  // SDL_syswm.h brings all of Xlib's names with it

namespace platform {

// Starts watching the window's X connection; nothing when the window is not on X11.
void WatchX11Window(SDL_Window* window);
// The window is being closed on purpose: what happens to it from now on is no loss.
void UnwatchX11Window();
// A window-system event: ends the process when it says the watched window was destroyed.
void CheckX11Event(const SDL_SysWMmsg& message);

}  // namespace platform
