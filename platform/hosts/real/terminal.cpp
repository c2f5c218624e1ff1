#include "platform/hosts/real/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

int g_fd = -1;
termios g_saved;
volatile sig_atomic_t g_raw = 0;

// The modes' bytes: enter in the order added, leave in the reverse order. Changed only with
// signals blocked, so a handler never sees half of a change.
constexpr size_t kModeBytes = 512;
char g_enter[kModeBytes];
size_t g_enter_len = 0;
char g_leave[kModeBytes];
size_t g_leave_len = 0;

// write(2) until done or the terminal is gone; async-signal-safe.
void WriteAll(const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(g_fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that is gone cannot show anything more
    done += static_cast<size_t>(n);
  }
}

// Raw input and output, except that the terminal's interrupt character (Ctrl+C) still raises
// SIGINT: a break must reach the program even while it is stuck in a display call. Quit and
// suspend characters are plain keys, and a break flushes nothing.
void ApplyRaw() {
  termios raw = g_saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(g_fd, TCSANOW, &raw) == 0) {
    g_raw = 1;
    WriteAll(g_enter, g_enter_len);
  }
}

// Blocks every signal for the life of the object.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

bool TerminalOpen() {
  g_fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (g_fd < 0) return false;
  if (tcgetattr(g_fd, &g_saved) != 0) {
    int e = errno;
    ::close(g_fd);
    g_fd = -1;
    errno = e;
    return false;
  }
  std::atexit(TerminalRestore);
  SignalsHeld held;
  ApplyRaw();
  return true;
}

void TerminalRestore() {
  if (g_fd >= 0 && g_raw) {
    WriteAll(g_leave, g_leave_len);
    // At once, not after a drain: a terminal that no longer reads must not hold up the end.
    tcsetattr(g_fd, TCSANOW, &g_saved);
    g_raw = 0;
  }
}

void TerminalResume() {
  if (g_fd >= 0 && !g_raw) ApplyRaw();
}

void TerminalAddMode(std::string_view enter, std::string_view leave) {
  SignalsHeld held;
  if (g_enter_len + enter.size() > kModeBytes || g_leave_len + leave.size() > kModeBytes) return;
  std::memcpy(g_enter + g_enter_len, enter.data(), enter.size());
  g_enter_len += enter.size();
  std::memmove(g_leave + leave.size(), g_leave, g_leave_len);
  std::memcpy(g_leave, leave.data(), leave.size());
  g_leave_len += leave.size();
  if (g_fd >= 0 && g_raw) WriteAll(enter.data(), enter.size());
}

int TerminalFd() {
  return g_fd;
}

void TerminalWrite(std::string_view bytes) {
  WriteAll(bytes.data(), bytes.size());
}

int TerminalReadAvailable(unsigned char* buffer, int size) {
  for (;;) {
    ssize_t n = ::read(g_fd, buffer, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<int>(n) : 0;
  }
}

bool TerminalSize(int* rows, int* cols) {
  winsize ws{};
  if (g_fd < 0 || ioctl(g_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    return false;
  }
  *rows = ws.ws_row;
  *cols = ws.ws_col;
  return true;
}

}  // namespace platform
