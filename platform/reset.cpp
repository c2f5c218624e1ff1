#include "platform/reset.h"

#include "platform/console/crt.h"
#include "platform/files/dos_files.h"
#include "platform/files/dos_stats.h"
#include "platform/graph/graph.h"

namespace platform {

void ResetPlatform() {
  ResetConsole();
  ResetGraphics();
  ResetDosStats();
  ForgetStandardHandles();
}

}  // namespace platform
