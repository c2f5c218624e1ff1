#include "entry/report_hold.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

void HoldReportUntilKey() {
  std::fflush(stdout);
  std::fflush(stderr);
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  termios saved{};
  const bool modes = tcgetattr(fd, &saved) == 0;
  if (modes) {
    // One key, not a line; Ctrl+C is a key too, and nothing typed shows.
    termios key = saved;
    key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    key.c_cc[VMIN] = 1;
    key.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &key);
  }
  tcflush(fd, TCIFLUSH);
  static constexpr char kAsk[] = "lumatrel: press a key to close\r\n";
  if (write(fd, kAsk, sizeof kAsk - 1) > 0) {
    char c;
    while (read(fd, &c, 1) < 0 && errno == EINTR) {
    }
  }
  if (modes) tcsetattr(fd, TCSANOW, &saved);
  close(fd);
}
