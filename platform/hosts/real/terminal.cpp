#include "platform/hosts/real/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/terminal_answers.h"
#include "platform/hosts/real/terminal_modes.h"

namespace platform {

namespace {

int g_fd = -1;
termios g_saved;
volatile sig_atomic_t g_raw = 0;
// Whether the enter bytes are out and not yet taken back: a stop by SIGSTOP leaves them, and the
// continue must not send them again (the save in them would take the program's setting as the
// user's).
volatile sig_atomic_t g_modes_entered = 0;
volatile sig_atomic_t g_left = 0;       // left ahead of the end for a closing report: for good
volatile sig_atomic_t g_continued = 0;  // entered again after a stop: the screen wants redrawing
bool g_no_modes = false;                // a plain terminal: none of the fixed modes either
// Bytes typed before raw mode, still to be read, and whether the cooked mode turned each Enter
// (CR) among them into a line feed.
int g_typed_ahead = 0;
bool g_typed_ahead_crnl = false;
// The user's auto-wrap was off, as the terminal reported at start: off again on the way out.
volatile sig_atomic_t g_wrap_off_again = 0;
// The bytes that came with the terminal's answers and are none (keys), still to be read.
std::string g_held;
// How long the start waits for the terminal's answers at most: a local terminal answers within
// a millisecond, one over a network within its round trip. An answer later than this arrives
// as an unknown sequence, which the key reader takes whole and ignores.
constexpr int64_t kAnswerWaitNs = 200 * kMs;

// write(2) alone: this runs in signal handlers too.
void WriteAll(const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(g_fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that is gone cannot show anything more
    done += static_cast<size_t>(n);
  }
}

void WriteAll(std::string_view bytes) {
  WriteAll(bytes.data(), bytes.size());
}

// True when the enter bytes went out now.
bool EnterModes() {
  if (g_modes_entered || g_left) return false;
  g_modes_entered = 1;
  WriteAll(AddedEnterBytes());
  if (g_no_modes) return true;
  for (const TerminalMode& mode : kTerminalModes) WriteAll(mode.enter, std::strlen(mode.enter));
  return true;
}

void LeaveModes() {
  if (!g_modes_entered) return;
  g_modes_entered = 0;
  for (size_t i = std::size(kTerminalModes); i-- > 0 && !g_no_modes;) {
    WriteAll(kTerminalModes[i].leave, std::strlen(kTerminalModes[i].leave));
  }
  WriteAll(AddedLeaveBytes());
  if (g_wrap_off_again && !g_no_modes) WriteAll(kWrapOffAgain);
}

// Asks the terminal what it keeps of the user's (terminal_answers.h), before any mode is
// entered; the keys read with the answers wait in g_held.
void AskTheTerminal() {
  WriteAll(kStartQuestions);
  std::string arrived;
  const int64_t until = NowNs() + kAnswerWaitNs;
  StartAnswers answers;
  for (;;) {
    answers = PickStartAnswers(arrived);
    if (answers.complete) break;
    const int64_t left = until - NowNs();
    if (left <= 0) {
      answers = PickStartAnswers(arrived, true);
      break;
    }
    pollfd look{g_fd, POLLIN, 0};
    const int ready = ::poll(&look, 1, static_cast<int>((left + kMs - 1) / kMs));
    if (ready <= 0) continue;  // interrupted, or the time is up
    char bytes[256];
    const ssize_t n = ::read(g_fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a terminal gone answers nothing more
      answers = PickStartAnswers(arrived, true);
      break;
    }
    arrived.append(bytes, static_cast<size_t>(n));
  }
  g_held = std::move(answers.keys);
  g_wrap_off_again = answers.wrap == UserWrap::kOff;
}

// Raw input and output, except that the terminal's interrupt character (Ctrl+C) still raises
// SIGINT: a break must reach the program even while it is stuck in a display call. The quit and
// suspend characters are plain keys, and a break flushes nothing. True when the terminal modes
// were entered now (`enter`: enter them).
bool ApplyRaw(bool enter = true) {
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
  if (tcsetattr(g_fd, TCSANOW, &raw) != 0) return false;
  g_raw = 1;
  return enter && EnterModes();
}

}  // namespace

void TerminalUseNoModes() {
  g_no_modes = true;
}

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
  ApplyRaw(false);
  // What waits now was typed under the saved mode; a partial line is readable once it is off.
  int waiting = 0;
  if (ioctl(g_fd, FIONREAD, &waiting) == 0 && waiting > 0) {
    g_typed_ahead = waiting;
    g_typed_ahead_crnl = (g_saved.c_iflag & ICRNL) != 0 && (g_saved.c_iflag & IGNCR) == 0;
  }
  if (!g_no_modes) AskTheTerminal();
  EnterModes();
  return true;
}

void TerminalRestore() {
  if (g_fd >= 0 && g_raw) {
    const int saved_errno = errno;
    LeaveModes();
    errno = saved_errno;
    tcsetattr(g_fd, TCSANOW, &g_saved);
    g_raw = 0;
  }
}

void TerminalResume() {
  const int saved_errno = errno;
  if (g_fd >= 0 && ApplyRaw()) g_continued = 1;
  errno = saved_errno;
}

void TerminalLeaveModes() {
  if (g_fd < 0) return;
  const int saved_errno = errno;
  g_left = 1;
  LeaveModes();
  errno = saved_errno;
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
  WriteAll(bytes.data(), bytes.size());
}

bool TerminalHoldsKeys() {
  return !g_held.empty();
}

int TerminalReadAvailable(unsigned char* buffer, int size) {
  ssize_t n = 0;
  if (!g_held.empty()) {
    n = std::min<ssize_t>(size, static_cast<ssize_t>(g_held.size()));
    std::memcpy(buffer, g_held.data(), static_cast<size_t>(n));
    g_held.erase(0, static_cast<size_t>(n));
  } else {
    do {
      n = ::read(g_fd, buffer, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return 0;
  }
  // An Enter typed ahead arrives as Enter, as if the program had read it raw.
  int ahead = std::min(g_typed_ahead, static_cast<int>(n));
  if (g_typed_ahead_crnl) std::replace(buffer, buffer + ahead, '\n', '\r');
  g_typed_ahead -= ahead;
  return static_cast<int>(n);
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
