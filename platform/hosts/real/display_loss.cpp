/*
 * Gives the terminal back, writes one line to the user's own standard error and leaves through
 * _exit, so no destructors or exit handlers run.
 */
#include "platform/hosts/real/display_loss.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/hosts/real/held_standard_error.h"
#include "platform/hosts/real/terminal.h"

namespace platform {

void ReportLostDisplay(const char* why, int code) {
  TerminalRestore();
  char line[320];
  int n = std::snprintf(line, sizeof line, "lumatrel: lost the display (%s)\n", why);
  // snprintf returns the untruncated length, so a long reason is cut to the 319 characters the
  // buffer holds.
  if (n > static_cast<int>(sizeof line) - 1) n = sizeof line - 1;
  const int fd = UserStandardError();
  for (int done = 0; done < n;) {
    ssize_t w = ::write(fd, line + done, static_cast<size_t>(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<int>(w);
  }
  _exit(code);
}

}  // namespace platform
