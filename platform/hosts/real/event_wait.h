// The real host's one blocking wait: on everything that can wake it (the window's connection to
// the display, the terminal, a data source) at once, until one is ready, a signal comes or the
// deadline passes. No slices: a wait that nothing ends costs no wake-ups.
#pragma once

#include <cstdint>

namespace platform {

struct WaitOn {
  int window_fd = -1;    // the display connection; -1: none (or one that cannot be waited on)
  int terminal_fd = -1;  // -1: the terminal's bytes are not wanted now
  int data_fd = -1;      // -1: no data is waited for
};

struct WaitReady {
  bool window = false;
  bool terminal = false;
  bool data = false;  // readable, or at its end, or failed: a read will not block
};

// Waits up to timeout_ns (< 0: no deadline). A break or a terminal resize that has been
// signalled and not yet taken ends the wait at once, even when it came just before it.
WaitReady WaitForEvents(const WaitOn& on, int64_t timeout_ns);

}  // namespace platform
