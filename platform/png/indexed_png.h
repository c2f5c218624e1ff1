// The one PNG writer: an image of palette indices, one byte a pixel, written as an indexed PNG
// whose palette is the screen's 16 colours in index order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// False when the file cannot be created or written.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height);
// The same into a file already open, which stays open; false when a write fails.
bool WriteIndexedPngTo(std::FILE* f, const uint8_t* pixels, int width, int height);

}  // namespace platform
