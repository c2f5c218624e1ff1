#include "platform/hosts/real/event_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hosts/real/clock.h"

namespace platform {

namespace {

// A pipe a signal handler writes a byte into: a signal that comes just before the wait blocks
// still ends it. Its read end is one more source of every wait.
volatile sig_atomic_t g_wake_read = -1;
volatile sig_atomic_t g_wake_write = -1;

void DrainWake() {
  char bytes[64];
  while (::read(g_wake_read, bytes, sizeof bytes) > 0) {
  }
}

bool Readable(const pollfd& p) {
  return p.fd >= 0 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

void PrepareSignalWake() {
  if (g_wake_read >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;  // waits then end on EINTR alone
  g_wake_read = fds[0];
  g_wake_write = fds[1];
}

void NoteSignal() {
  if (g_wake_write < 0) return;
  const int saved_errno = errno;
  const char byte = 1;
  // A full pipe already wakes the wait.
  [[maybe_unused]] ssize_t n = ::write(g_wake_write, &byte, 1);
  errno = saved_errno;
}

Woken WaitForEvents(const WaitSources& sources, int64_t deadline_ns) {
  PrepareSignalWake();
  // poll leaves entries with a negative descriptor alone.
  pollfd fds[4] = {{sources.window_fd, POLLIN, 0},
                   {sources.terminal_fd, POLLIN, 0},
                   {sources.data_fd, POLLIN, 0},
                   {g_wake_read, POLLIN, 0}};
  timespec timeout{};
  timespec* until = nullptr;
  if (deadline_ns != kNoDeadline) {
    const int64_t left = deadline_ns - NowNs();
    if (left > 0) {
      timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
    }
    until = &timeout;
  }
  Woken woken;
  const int r = ::ppoll(fds, 4, until, nullptr);
  if (r < 0) {
    // A signal's handler ran; any other failure is taken as a wake-up too, never as a spin
    // (the caller looks at its sources and waits again only with a deadline ahead).
    woken.signal = true;
    return woken;
  }
  if (r == 0) {
    woken.deadline = true;
    return woken;
  }
  woken.window = Readable(fds[0]);
  woken.terminal = Readable(fds[1]);
  woken.terminal_closed = fds[1].fd >= 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  woken.data = Readable(fds[2]);
  if (Readable(fds[3])) {
    DrainWake();
    woken.signal = true;
  }
  return woken;
}

}  // namespace platform
