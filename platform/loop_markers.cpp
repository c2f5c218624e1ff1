#include "platform/host.h"
#include "platform/platform.h"

namespace platform {

void LoopStarts() {
  CurrentHost().LoopStarts();
}

void PassStarts() {
  CurrentHost().PassStarts();
}

void SampleTaken(uint8_t sample, bool ended) {
  CurrentHost().SampleTaken(sample, ended);
}

}  // namespace platform
