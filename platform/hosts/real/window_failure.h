// Why the window could not be opened, in words a user can act on, for the closing line.
#pragma once

#include <string>

namespace platform {

struct WindowFailureFacts {
  bool display_set = false;            // DISPLAY
  bool wayland_set = false;            // WAYLAND_DISPLAY
  bool driver_chosen = false;          // SDL_VIDEODRIVER
  bool descriptors_exhausted = false;  // no descriptor left for a connection
  std::string display;                 // DISPLAY's value
  std::string library_error;           // what SDL said
  std::string library_output;          // the last line the libraries wrote to standard error
};

std::string WindowFailureWords(const WindowFailureFacts& facts);

// The facts as they stand now, just after the window failed to open.
WindowFailureFacts GatherWindowFailureFacts(int error_at_failure);

}  // namespace platform
