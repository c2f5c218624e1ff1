// The tests' host: nothing shown, no keys, no waits but for data. Graphics open unless told
// not to; the text output and the sample source's refills are kept, so that a test can check
// them; each wait for data is a plain blocking poll, counted, that a test may cut short.
#pragma once

#include <poll.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace platform {

class NullHost : public Host {
 public:
  void TextClear() override {}
  void TextWrite(std::string_view bytes) override { written.append(bytes); }
  void TextMoveCursor(int, int) override {}
  void PollKeys() override {}
  void IdleWait() override {}
  void Delay(unsigned) override {}
  bool OpenGraphics() override { return graphics; }
  void CloseGraphics() override {}
  void WaitReadable(int fd) override {
    ++waits;
    last_fd = fd;
    if (before_wait && !before_wait(waits)) return;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
  }

  void SourceRefilled(const SourceRefill& refill) override { refills.push_back(refill); }

  bool graphics = true;
  std::string written;
  int waits = 0;
  int last_fd = -1;
  std::vector<SourceRefill> refills;
  // Runs before the wait of call n (1, 2, ...); false returns at once, as a wake-up with
  // nothing to read yet.
  std::function<bool(int)> before_wait;
};

}  // namespace platform
