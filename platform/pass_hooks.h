// The host's hooks of every pass, on counts the host sets: Host::PassStarts at the start of a
// pass and Host::PollKeys from the loop's key poll (KeyPressed) are called every pass from a pass
// the host chooses on, so a host with nothing to do for the next passes says until when, and
// each pass pays a count and a compare instead of two calls. A host that sets nothing is called
// every time.
#pragma once

#include <cstdint>

namespace platform {

struct PassHooks {
  int64_t passes = 0;     // passes the loop has started
  int64_t call_from = 0;  // Host::PassStarts runs at the start of each pass from this one on
  int64_t poll_from = 0;  // KeyPressed calls Host::PollKeys in each pass from this one on
};
inline PassHooks Hooks;

// A pass the loop never reaches.
inline constexpr int64_t kNeverPass = INT64_MAX;

}  // namespace platform
