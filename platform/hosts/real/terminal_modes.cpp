#include "platform/hosts/real/terminal_modes.h"

#include <cstring>

namespace platform {

namespace {

constexpr size_t kRoom = 512;
char g_enter[kRoom];
size_t g_enter_size = 0;
char g_leave[kRoom];
size_t g_leave_size = 0;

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

std::string_view AddedEnterBytes() {
  return {g_enter, g_enter_size};
}

std::string_view AddedLeaveBytes() {
  return {g_leave, g_leave_size};
}

void ClearAddedTerminalModes() {
  g_enter_size = 0;
  g_leave_size = 0;
}

}  // namespace platform
