#include "platform/hosts/real/event_wait.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include "platform/hosts/real/signal_endings.h"

namespace platform {

namespace {
constexpr short kReadable = POLLIN | POLLHUP | POLLERR | POLLNVAL;
}

WaitReady WaitForEvents(const WaitOn& on, int64_t timeout_ns) {
  pollfd fds[3];
  int n = 0;
  int window = -1;
  int terminal = -1;
  int data = -1;
  if (on.window_fd >= 0) fds[window = n++] = {on.window_fd, POLLIN, 0};
  if (on.terminal_fd >= 0) fds[terminal = n++] = {on.terminal_fd, POLLIN, 0};
  if (on.data_fd >= 0) fds[data = n++] = {on.data_fd, POLLIN, 0};

  // The signals the host acts on are held from the look at their flags until the wait has
  // begun, so one that comes in between ends the wait instead of waiting for the deadline.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGWINCH);
  sigaddset(&held, SIGCONT);
  pthread_sigmask(SIG_BLOCK, &held, &before);
  WaitReady ready;
  if (!SignalWaiting()) {
    timespec ts{};
    if (timeout_ns > 0) {
      ts.tv_sec = static_cast<time_t>(timeout_ns / 1'000'000'000);
      ts.tv_nsec = static_cast<long>(timeout_ns % 1'000'000'000);
    }
    if (ppoll(fds, static_cast<nfds_t>(n), timeout_ns < 0 ? nullptr : &ts, &before) > 0) {
      ready.window = window >= 0 && (fds[window].revents & kReadable) != 0;
      ready.terminal = terminal >= 0 && (fds[terminal].revents & kReadable) != 0;
      ready.data = data >= 0 && (fds[data].revents & kReadable) != 0;
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return ready;
}

}  // namespace platform
