#include "bench/drawing_floor.h"

#include <cstdint>
#include <cstring>

#include "platform/graph/framebuffer.h"

namespace bench {

namespace {
constexpr uintptr_t kPage = 4096;
}

FloorCanvas::FloorCanvas()
    : storage(new uint8_t[kFloorWidth * kFloorHeight + 2 * kPage]), plain{nullptr} {
  uintptr_t base = (reinterpret_cast<uintptr_t>(storage) + kPage - 1) & ~(kPage - 1);
  uintptr_t offset = reinterpret_cast<uintptr_t>(platform::Screen.pixels.data()) & (kPage - 1);
  plain.pixels = reinterpret_cast<uint8_t*>(base + offset);
  std::memset(plain.pixels, 0, kFloorWidth * kFloorHeight);
}

FloorCanvas::~FloorCanvas() {
  delete[] storage;
}

}  // namespace bench
