// The console's line input, fed any keystrokes: it must not crash, and the line it returns holds
// at most 126 characters, all of code 32 or more, exactly as its echo shows them.
//
// Input: two bytes per keystroke, ascii then scan; a scan byte of 0xFF is a key that delivers
// nothing and 0xFE the break. An Enter follows the last.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/console/crt.h"
#include "platform/console/keyboard_buffer.h"
#include "platform/console/text_screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/program_end.h"

namespace {

using platform::KeyEvent;

[[noreturn]] void Fail(const char* what, int value) {
  std::fprintf(stderr, "line input: %s (%d)\n", what, value);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<platform::ScriptedKey> keys;
  for (size_t i = 0; i + 1 < size; i += 2) {
    KeyEvent e{KeyEvent::Kind::kKeystroke, {data[i], data[i + 1]}};
    if (data[i + 1] == 0xFF) e.kind = KeyEvent::Kind::kNothing;
    if (data[i + 1] == 0xFE) e = {KeyEvent::Kind::kBreak, {3, 0}};
    keys.push_back({0, e});
  }
  keys.push_back({0, {KeyEvent::Kind::kKeystroke, {13, 0x1C}}});

  platform::HeadlessHost host(std::move(keys), -1, true);
  platform::InstallHost(&host);
  platform::ResetConsole();
  platform::Text.Clear();
  // Exactly the room the contract gives, so a write past it is caught.
  auto line = std::make_unique<char[]>(kLineInputMax);
  int length = -1;
  try {
    length = ReadLine(line.get());
  } catch (const platform::ProgramExit& end) {
    if (end.code != 255) Fail("ended with a code other than the break's", end.code);
  }
  platform::InstallHost(nullptr);
  if (length < 0) return 0;  // the break

  if (length > kLineInputMax) Fail("too long", length);
  for (int i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(line[i]) < 32) Fail("control code kept", line[i]);
  }
  // The echo started at the top-left corner: the line, then blanks where erased characters were.
  for (int i = 0; i < 2 * platform::kTextColumns; ++i) {
    char shown = platform::Text.cells[i / platform::kTextColumns][i % platform::kTextColumns];
    char want = i < length ? line[i] : ' ';
    if (shown != want) Fail("echo differs from the line at column", i);
  }
  if (platform::Text.row != length / platform::kTextColumns + 1 || platform::Text.col != 0) {
    Fail("cursor not at the start of the line after the input", platform::Text.row);
  }
  return 0;
}
