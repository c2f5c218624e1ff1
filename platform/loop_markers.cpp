/*
 * Forwards the loop's markers to the current host, holding back pass starts while the count is
 * below Hooks.call_from.
 */
#include "platform/host.h"
#include "platform/pass_hooks.h"
#include "platform/platform.h"

namespace platform {

void LoopStarts() {
  // Cleared before the host call, so counts set there last.
  Hooks = PassHooks{};
  CurrentHost().LoopStarts();
}

void PassStarts() {
  if (++Hooks.passes < Hooks.call_from) [[likely]]
    return;
  CurrentHost().PassStarts();
}

void SampleTaken(uint8_t sample, bool ended) {
  CurrentHost().SampleTaken(sample, ended);
}

}  // namespace platform
