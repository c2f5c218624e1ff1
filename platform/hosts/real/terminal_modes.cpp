#include "platform/hosts/real/terminal_modes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Fixed room, so that a signal handler reads them without any allocation.
constexpr size_t kRoom = 512;
char g_enter[kRoom];
size_t g_enter_size = 0;
char g_leave[kRoom];
size_t g_leave_size = 0;
volatile sig_atomic_t g_in_force = 0;

void WriteAll(int fd, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that is gone takes nothing more
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool AddTerminalMode(std::string_view enter, std::string_view leave) {
  if (g_enter_size + enter.size() > kRoom || g_leave_size + leave.size() > kRoom) return false;
  std::memcpy(g_enter + g_enter_size, enter.data(), enter.size());
  g_enter_size += enter.size();
  // The last mode entered is the first one left.
  std::memmove(g_leave + leave.size(), g_leave, g_leave_size);
  std::memcpy(g_leave, leave.data(), leave.size());
  g_leave_size += leave.size();
  return true;
}

void EnterTerminalModes(int fd) {
  WriteAll(fd, g_enter, g_enter_size);
  g_in_force = 1;
}

void LeaveTerminalModes(int fd) {
  if (!g_in_force) return;
  g_in_force = 0;
  WriteAll(fd, g_leave, g_leave_size);
}

bool TerminalModesInForce() {
  return g_in_force != 0;
}

void ClearTerminalModes() {
  g_enter_size = 0;
  g_leave_size = 0;
  g_in_force = 0;
}

}  // namespace platform
