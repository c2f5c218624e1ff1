// Standard input as the console's own device: the typed lines (console/console_device.h).
#include "platform/console/console_device.h"
#include "platform/sources/source_kinds.h"

namespace platform {

namespace {

class ConsoleSource : public Source {
 public:
  int Read(uint8_t* buffer, int count, int* got) override {
    *got = ReadConsoleDevice(buffer, count);
    return 0;
  }
};

}  // namespace

std::unique_ptr<Source> MakeConsoleSource() {
  return std::make_unique<ConsoleSource>();
}

}  // namespace platform
