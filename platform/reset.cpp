#include "platform/reset.h"

#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/pass_hooks.h"
#include "platform/sources/dos_files.h"
#include "platform/sources/dos_stats.h"

namespace platform {

void ResetPlatform() {
  ResetConsole();
  ResetGraphics();
  ResetDosStats();
  ForgetStandardHandles();
  Hooks = PassHooks{};
}

}  // namespace platform
