#include "platform/hosts/real/wayland_display_loss.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>

#include "platform/hosts/real/display_loss.h"
#include "platform/hosts/real/wayland_client.h"

namespace platform {

void CheckWaylandConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr) {
    return;
  }
  const WaylandClient* client = LoadedWaylandClient();
  const int error = client != nullptr ? client->get_error(info.info.wl.display) : 0;
  if (error == 0) return;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  char why[200];
  std::snprintf(why, sizeof why, "connection to %s lost",
                name != nullptr && *name != '\0' ? name : "wayland-0");
  ReportLostDisplay(why, 1);
#else
  (void)window;
#endif
}

}  // namespace platform
