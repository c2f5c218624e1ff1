// The frame a window manager puts round a window (title bar, borders), known before the window
// is shown: asked by _NET_REQUEST_FRAME_EXTENTS, read from the window's _NET_FRAME_EXTENTS. So
// the window's first size leaves room for it.
#pragma once

#include <SDL.h>

#include "platform/hosts/real/window_placement.h"

namespace platform {

// The frame of the window (not yet mapped), waiting for the manager's answer up to wait_ms; all
// zero off X11, without a window manager, or when it does not answer.
FrameExtents X11FrameExtents(SDL_Window* window, int wait_ms);

}  // namespace platform
