// The PC's character set (code page 437): the glyph each byte showed on its text screen, as a
// Unicode code point, for a terminal that shows Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

char32_t Cp437Glyph(unsigned char byte);
// The glyph of `byte` encoded as UTF-8, appended to `out`.
void AppendCp437Utf8(unsigned char byte, std::string& out);

}  // namespace platform
