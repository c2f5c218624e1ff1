// Full screen on X asked of the window manager directly (_NET_WM_STATE), and its answer read
// from the window's own state, so that what the manager did is known rather than assumed: SDL
// takes a request as done, and on a burst of them ends up believing the opposite of what the
// manager did.
#pragma once

#include <SDL.h>

namespace platform {

enum class X11FullScreenState { kNotX11, kNoManager, kWindowed, kFull };

// What the window is now, by its window manager; kNoManager when no EWMH manager runs.
X11FullScreenState X11FullScreenNow(SDL_Window* window);
// Asks the window manager for full screen (or back).
void X11AskFullScreen(SDL_Window* window, bool full);

}  // namespace platform
