#include "platform/host.h"

#include <cstdlib>

namespace platform {

namespace {
Host* g_host = nullptr;
}

Host& CurrentHost() {
  // Every entry installs a host before the first service call; without one there is no machine.
  if (g_host == nullptr) std::abort();
  return *g_host;
}

void InstallHost(Host* host) {
  g_host = host;
}

}  // namespace platform
