// The calls of libwayland-client the real host makes itself, found in the copy SDL loaded
// (none is loaded again): the window's connection for the one wait, and whether it failed.
#pragma once

namespace platform {

struct WaylandClient {
  int (*get_fd)(void*) = nullptr;
  int (*flush)(void*) = nullptr;
  int (*prepare_read)(void*) = nullptr;
  void (*cancel_read)(void*) = nullptr;
  int (*get_error)(void*) = nullptr;
};

// Null until SDL has loaded the library (or when a call is missing from it).
const WaylandClient* LoadedWaylandClient();

}  // namespace platform
