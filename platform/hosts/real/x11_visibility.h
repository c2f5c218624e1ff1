// Whether another window covers the whole of ours (X11 only): the window then shows nothing of
// what it is sent, so the host sends nothing until part of it is seen again.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace platform {

// Asks the X server to tell the window's visibility changes (beside the events SDL asks for).
void WatchX11Visibility(SDL_Window* window);
void UnwatchX11Visibility();
// Every message about the window, as it is read (the window's event filter).
void NoteX11Visibility(const XEvent& event);
// Fully covered since the last message about it; false when not known (not X11).
bool X11WindowCovered();

}  // namespace platform
