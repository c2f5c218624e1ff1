#include "platform/host.h"
#include "platform/platform.h"

namespace platform {

void LoopStarts() {
  CurrentHost().LoopStarts();
}

void PassStarts() {
  CurrentHost().PassStarts();
}

}  // namespace platform
