#include "platform/console/console_device.h"

#include <algorithm>
#include <array>

#include "platform/console/line_editor.h"

namespace platform {

namespace {

struct DeviceState {
  std::array<uint8_t, kConsoleLineMax + 2> line;  // the characters, CR, LF
  int size = 0;
  int next = 0;
  bool ended = false;
};
DeviceState g_device;

}  // namespace

int ReadConsoleDevice(uint8_t* buffer, int count) {
  DeviceState& d = g_device;
  if (d.next == d.size && !d.ended) {
    char typed[kConsoleLineMax];
    int length = EditLine(typed, {kConsoleLineMax, true});
    if (length > 0 && typed[0] == kEndMark) {
      d.ended = true;
    } else {
      std::copy(typed, typed + length, d.line.begin());
      d.line[length] = '\r';
      d.line[length + 1] = '\n';
      d.size = length + 2;
      d.next = 0;
    }
  }
  int n = std::min(count, d.size - d.next);
  if (n <= 0) return 0;
  std::copy(d.line.begin() + d.next, d.line.begin() + d.next + n, buffer);
  d.next += n;
  return n;
}

void ResetConsoleDevice() {
  g_device = DeviceState{};
}

}  // namespace platform
