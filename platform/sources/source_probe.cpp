/*
 * Asks the kernel about a descriptor without taking any of its bytes.
 */
#include "platform/sources/source_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>

namespace platform {

int64_t SourcePending(int fd) {
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0 || n < 0) return -1;
  return n;
}

bool SourceEnded(int fd) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  // A zero timeout never waits; a hang-up shows even while bytes remain.
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP)) != 0;
}

int64_t PipeCapacity(int fd) {
  const int size = fcntl(fd, F_GETPIPE_SZ);
  return size > 0 ? size : -1;
}

}  // namespace platform
