/*
 * Writes palette-index pixels as a PNG through libpng. WriteIndexedPng owns the file it opens and
 * leaves the encoding to WriteIndexedPngTo, which works on a caller's stream.
 */
#include "platform/png/indexed_png.h"

#include <png.h>

#include <cstdio>

#include "platform/graph/framebuffer.h"

namespace platform {

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = WriteIndexedPngTo(f, pixels, width, height);
  // The close comes first in the test so that it happens even after a failed write.
  return std::fclose(f) == 0 && written;
}

bool WriteIndexedPngTo(std::FILE* f, const uint8_t* pixels, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in any later call jumps back here; png and info are not reassigned after this
  // point, so they are still valid to free.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // Entries are packed red, green, blue from the high byte down: 0x55FFFF gives 0x55, 0xFF,
    // 0xFF.
    palette[i].red = static_cast<png_byte>(platform::kPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(platform::kPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(platform::kPalette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(f) == 0;
}

}  // namespace platform
