/*
 * Sends each present's line in a single unbuffered write to a descriptor held for the object's
 * life; a failed open leaves it negative, which quietly turns logging off.
 */
#include "platform/hosts/real/present_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace platform {

PresentLog::PresentLog() {
  if (const char* path = std::getenv("LUMATREL_PRESENT_LOG")) {
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  }
}

PresentLog::~PresentLog() {
  if (fd_ >= 0) ::close(fd_);
}

void PresentLog::Presented(int64_t now_ns, int64_t samples) const {
  if (fd_ < 0) return;
  // Needs 43 bytes at most: two numbers of up to 20 characters, a space, a newline and the
  // terminator.
  char line[48];
  const int n = std::snprintf(line, sizeof line, "%" PRId64 " %" PRId64 "\n", now_ns, samples);
  if (n > 0 && ::write(fd_, line, static_cast<size_t>(n)) < 0) return;
}

}  // namespace platform
