#include "platform/hosts/real/wayland_client.h"

#include <dlfcn.h>

namespace platform {

const WaylandClient* LoadedWaylandClient() {
  static WaylandClient found;
  static bool whole = false;
  if (whole) return &found;
  void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  found.get_fd = reinterpret_cast<int (*)(void*)>(dlsym(library, "wl_display_get_fd"));
  found.flush = reinterpret_cast<int (*)(void*)>(dlsym(library, "wl_display_flush"));
  found.prepare_read = reinterpret_cast<int (*)(void*)>(dlsym(library, "wl_display_prepare_read"));
  found.cancel_read = reinterpret_cast<void (*)(void*)>(dlsym(library, "wl_display_cancel_read"));
  found.get_error = reinterpret_cast<int (*)(void*)>(dlsym(library, "wl_display_get_error"));
  // The library stays loaded while SDL's video runs: SDL holds it.
  dlclose(library);
  whole = found.get_fd && found.flush && found.prepare_read && found.cancel_read && found.get_error;
  return whole ? &found : nullptr;
}

}  // namespace platform
