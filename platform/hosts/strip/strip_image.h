// The status strip drawn into an image of palette indices (640 x kStripRows), for a host that
// shows it at the picture's scale under the picture.
#pragma once

#include <array>
#include <cstdint>

#include "platform/hosts/strip/strip_layout.h"
#include "platform/hosts/strip/strip_text.h"

namespace platform {

struct StripImage {
  std::array<uint8_t, kStripWidth * kStripRows> pixels{};
  uint8_t At(int x, int y) const { return pixels[y * kStripWidth + x]; }
};

void DrawStrip(const StripText& text, StripImage& image);

}  // namespace platform
