// The Wayland compositor going away under the window (killed, crashed, or its connection
// broken): SDL tells that only as a request to quit, which would pass for the close button.
#pragma once

#include <SDL.h>

namespace platform {

// After SDL asked to quit: when the window is on Wayland and its connection has failed, ends
// the process as a lost display (display_loss.h); otherwise returns.
void CheckWaylandConnection(SDL_Window* window);

}  // namespace platform
