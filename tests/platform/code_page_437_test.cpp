#include "platform/console/code_page_437.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Each byte is one cell: the glyph the PC showed for it (the two bytes of a UTF-8 "é" are two
// glyphs, so erasing one leaves the other in view, as the line holds it).
TEST(CodePage437, EachByteIsTheGlyphThePcShowed) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  } cases[] = {{0x41, "A"},      {0x01, "\u263A"}, {0x7F, "\u2302"}, {0x82, "\u00E9"},
               {0xC3, "\u251C"}, {0xA9, "\u2310"}, {0xB0, "\u2591"}, {0xE1, "\u00DF"},
               {0xFF, "\u00A0"}, {0xDB, "\u2588"}};
  for (const auto& c : cases) {
    std::string out;
    AppendCp437Utf8(c.byte, out);
    EXPECT_EQ(out, c.utf8) << "byte " << int{c.byte};
  }
}

// A name typed on the page goes in as the PC's bytes and is opened by its UTF-8 again: every
// byte from 0x80 on comes back as itself.
TEST(CodePage437, EveryHighByteComesBackFromItsUtf8) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Cp437FromUtf8(Cp437ToUtf8(one)), one) << "byte " << byte;
  }
}

TEST(CodePage437, Utf8TextAsThePcsBytes) {
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"caf\u00E9.voc", "caf\x82.voc"},
      {"\u00C7\u00FC\u00A0", "\x80\x81\xFF"},
      {"\033a\r\b", "\033a\r\b"},      // controls as themselves: Esc, Enter, Backspace
      {"\u2302", ""},                  // 0x7F's glyph is typed as no byte: 0x7F is Delete
      {"\u263A", ""},                  // a glyph of a control byte
      {"a\u65E5b\U0001F600c", "abc"},  // characters the PC has no byte for
      {"a\xC3", "a"},                  // a cut sequence
      {"\xC0\xAE\xE0\x80\xAE.", "."},  // overlong forms of "."
      {"\xA9x", "x"},                  // a lone continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.bytes) << c.utf8;
}

TEST(CodePage437, NamesInUtf8) {
  EXPECT_EQ(Cp437ToUtf8("caf\x82.voc"), "caf\u00E9.voc");
  // A stray lead byte of UTF-8 typed alone (é typed in a terminal, then one Backspace) is a
  // glyph of its own, so the name is still well-formed UTF-8.
  EXPECT_EQ(Cp437ToUtf8("a\xC3"), "a\u251C");
  EXPECT_EQ(Cp437ToUtf8("plain/name.voc"), "plain/name.voc");
}

}  // namespace
}  // namespace platform
