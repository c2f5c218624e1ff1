// The X display going away under the window: another client destroying it, or the connection
// lost (the server killed, the client killed by xkill). Left to Xlib, that prints several lines
// while the terminal is raw and exits with 1. Here the terminal is given back first, then one
// line goes to standard error: "lumatrel: lost the display (...)", and the process ends with
// 255 for a destroyed window (it is a close) or 1 for a lost connection or another X error.
#pragma once

#include <SDL.h>

namespace platform {

// Before the window system starts: SDL's X11 driver keeps the error handler it finds, chains to
// it, and puts it back when it closes the display. Xlib's default there printed its lines and
// exited with 1 on an error that came in the close (a request about a window already gone).
void InstallX11ErrorHandlers();
// Starts watching the window's X connection and the messages about the window (its destruction
// by another client); nothing when the window is not on X11.
void WatchX11Window(SDL_Window* window);
// The window is being closed on purpose: what happens to it from now on is no loss.
void UnwatchX11Window();

}  // namespace platform
