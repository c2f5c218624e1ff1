// The 640x480 graphics screen: one palette index (0..15) per pixel, row by row.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

struct Framebuffer {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  uint8_t* Row(int y) { return pixels.data() + y * kScreenWidth; }
  uint8_t At(int x, int y) const { return pixels[y * kScreenWidth + x]; }
};

// The one screen the drawing operations write and the hosts show (see platform/host.h).
extern Framebuffer Screen;
// Set by every drawing operation: the screen may differ from what the host last showed.
inline bool ScreenChanged = false;

// The standard 16 colours as 0xRRGGBB, in palette order.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace platform
