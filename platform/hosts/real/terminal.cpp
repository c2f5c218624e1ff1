#include "platform/hosts/real/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/hosts/real/terminal_modes.h"

namespace platform {

namespace {

int g_fd = -1;
termios g_saved;
volatile sig_atomic_t g_raw = 0;
volatile sig_atomic_t g_left = 0;       // the user's screen is back for a closing report
volatile sig_atomic_t g_continued = 0;  // the modes were entered again after a stop

void ApplyRaw() {
  termios raw = g_saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(g_fd, TCSANOW, &raw) == 0) g_raw = 1;
}

// A break raised by the operating system: terminal back, exit code 255 at once.
void OnTerminatingSignal(int) {
  TerminalRestore();
  _exit(255);
}

// A crash still gives the terminal back before the default action runs.
void OnFatalSignal(int sig) {
  TerminalRestore();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnStop(int) {
  TerminalRestore();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void OnContinue(int) {
  signal(SIGTSTP, OnStop);
  if (g_fd < 0) return;
  ApplyRaw();
  // A continue without a stop before it finds the modes still in force.
  if (g_raw && !g_left && !TerminalModesInForce()) {
    EnterTerminalModes(g_fd);
    g_continued = 1;
  }
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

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
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Handle(sig, OnTerminatingSignal);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(sig, OnFatalSignal);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  Handle(SIGPIPE, SIG_IGN);
  std::atexit(TerminalRestore);
  ApplyRaw();
  EnterTerminalModes(g_fd);
  return true;
}

void TerminalRestore() {
  if (g_fd >= 0 && g_raw) {
    LeaveTerminalModes(g_fd);
    tcsetattr(g_fd, TCSANOW, &g_saved);
    g_raw = 0;
  }
}

void TerminalLeaveModes() {
  if (g_fd < 0) return;
  g_left = 1;
  LeaveTerminalModes(g_fd);
}

bool TerminalTakeContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

int TerminalFd() {
  return g_fd;
}

void TerminalWrite(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(g_fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that is gone cannot show anything more
    done += static_cast<size_t>(n);
  }
}

int TerminalReadAvailable(unsigned char* buffer, int size) {
  for (;;) {
    ssize_t n = ::read(g_fd, buffer, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<int>(n) : 0;
  }
}

}  // namespace platform
