// The real host's one wait: it blocks once on everything that can wake the host (the window
// system's connection, the terminal, the samples' descriptor, a signal the host acts on) until
// the first of them or a deadline. No slices: with nothing to wake it, a wait lasts to its
// deadline, or for ever without one.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int64_t kNoDeadline = INT64_MAX;

// Descriptors to wait on; -1 for none.
struct WaitSources {
  int window_fd = -1;    // the window system's connection (its queued events taken first)
  int terminal_fd = -1;  // the terminal's keys
  int data_fd = -1;      // the samples (readable also at their end or on an error)
};

// What ended the wait; several may be true at once.
struct Woken {
  bool window = false;
  bool terminal = false;
  bool terminal_closed = false;  // hung up or failed: readable for ever, with nothing to read
  bool data = false;
  bool signal = false;    // a signal came (the break, a resize, a continue...)
  bool deadline = false;  // nothing came before the deadline
};

// Waits until a source can be read, a signal is noted (NoteSignal) or the monotonic clock
// (NowNs) reaches deadline_ns; a deadline already past only looks.
Woken WaitForEvents(const WaitSources& sources, int64_t deadline_ns);

// From a signal handler (async-signal-safe): the wait in progress ends, or else the next one
// ends at once.
void NoteSignal();
// Makes what NoteSignal needs, before the handlers that call it are installed.
void PrepareSignalWake();

// The earliest of the deadlines a wait has.
struct Deadline {
  int64_t at = kNoDeadline;
  void NotAfter(int64_t t) {
    if (t < at) at = t;
  }
};

}  // namespace platform
