// The PC's character set (code page 437): the glyph each byte showed on its text screen, as a
// Unicode code point, for a terminal or a page that shows Unicode; and names between the bytes
// the program holds and UTF-8, for a host whose typing and files are in Unicode (the page).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t Cp437Glyph(unsigned char byte);
// The glyph of `byte` encoded as UTF-8, appended to `out`.
void AppendCp437Utf8(unsigned char byte, std::string& out);

// The byte of the PC that shows `c`: ASCII (controls too) as itself, else one of 0x80..0xFF;
// none for a character the PC cannot show.
std::optional<uint8_t> Cp437Byte(char32_t c);
// Text in UTF-8 as the PC's bytes, a character the PC cannot show left out (as is what does not
// decode as UTF-8).
std::string Cp437FromUtf8(std::string_view utf8);
// A name the program holds (bytes below 0x80 are ASCII, the others the PC's) in UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace platform
