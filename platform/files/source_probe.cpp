#include "platform/files/source_probe.h"

#include <fcntl.h>
#include <sys/ioctl.h>

namespace platform {

int64_t SourcePending(int fd) {
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0 || n < 0) return -1;
  return n;
}

int64_t PipeCapacity(int fd) {
  const int size = fcntl(fd, F_GETPIPE_SZ);
  return size > 0 ? size : -1;
}

}  // namespace platform
