#include "platform/hosts/real/plain_terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(PlainTerminal, TypesThatCannotPlaceTheText) {
  const struct {
    const char* term;
    bool plain;
  } cases[] = {
      {nullptr, true},  {"", true},       {"dumb", true},   {"no-such-terminal", true},
      {"xterm", false}, {"vt100", false}, {"linux", false}, {"screen", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlainTerminal(c.term), c.plain) << (c.term ? c.term : "(unset)");
  }
}

TEST(PlainTerminal, TextComesAsLinesWithBackspacesForTheErase) {
  PlainText text;
  text.SetUtf8(true);
  std::string out = text.Write("Lumatrel\r\n\r\nName >");
  out += text.Write("sinx");
  // The erase of one character: back, a blank over it, back again.
  out += text.MoveCursor(9);
  out += text.Write(" ");
  out += text.MoveCursor(9);
  out += text.Write("e");
  EXPECT_EQ(out, "Lumatrel\r\n\r\nName >sinx\b \be");
  // A move that is not back along the line cannot be made, and is not tried.
  EXPECT_EQ(text.MoveCursor(20), "");
  EXPECT_EQ(text.MoveCursor(-1), "");
  EXPECT_EQ(text.Clear(), "\r\n");
  EXPECT_EQ(text.Clear(), "");
}

TEST(PlainTerminal, BytesOutsideAsciiAsThePcShowedThem) {
  PlainText utf8;
  utf8.SetUtf8(true);
  EXPECT_EQ(utf8.Write("\xB0\x01"), "\xE2\x96\x91\xE2\x98\xBA");  // shade, smiling face
  PlainText ascii;
  ascii.SetUtf8(false);
  EXPECT_EQ(ascii.Write(std::string("\xB0\x00", 2)), "? ");
}

}  // namespace
}  // namespace platform
