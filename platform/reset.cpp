#include "platform/reset.h"

#include "platform/console/crt.h"
#include "platform/files/dos_stats.h"
#include "platform/graph/graph.h"
#include "platform/pass_hooks.h"

namespace platform {

void ResetPlatform() {
  ResetConsole();
  ResetGraphics();
  ResetDosStats();
  Hooks = PassHooks{};
}

}  // namespace platform
