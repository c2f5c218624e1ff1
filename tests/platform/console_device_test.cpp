// Standard input as the console device: a typed line comes as its characters, CR and LF, in as
// many reads as the reader asks for; Ctrl+Z at the start of a line ends the data for good.
#include "platform/console/console_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/crt.h"
#include "platform/console/keyboard_buffer.h"
#include "platform/console/text_screen.h"
#include "platform/hosts/headless/headless_host.h"

namespace {

using platform::KeyEvent;

KeyEvent Key(uint8_t ascii, uint8_t scan = 0) {
  return {KeyEvent::Kind::kKeystroke, {ascii, scan}};
}

class ConsoleDevice : public ::testing::Test {
 protected:
  // Keys typed while the reads wait, in order.
  void Type(const std::vector<KeyEvent>& events) {
    std::vector<platform::ScriptedKey> keys;
    for (const KeyEvent& e : events) keys.push_back({0, e});
    host_ = std::make_unique<platform::HeadlessHost>(keys, -1, true);
    platform::InstallHost(host_.get());
    platform::ResetConsole();
    platform::Text.Clear();
  }
  void TearDown() override { platform::InstallHost(nullptr); }

  std::string Read(int count) {
    std::vector<uint8_t> buffer(static_cast<size_t>(count));
    int got = platform::ReadConsoleDevice(buffer.data(), count);
    return std::string(buffer.begin(), buffer.begin() + got);
  }

  std::unique_ptr<platform::HeadlessHost> host_;
};

std::vector<KeyEvent> Typed(const std::string& s) {
  std::vector<KeyEvent> keys;
  for (char c : s) keys.push_back(Key(static_cast<uint8_t>(c)));
  return keys;
}

constexpr uint8_t kEnter = 13, kBackspace = 8, kCtrlZ = 26, kEsc = 27;

TEST_F(ConsoleDevice, ALineComesWithCrLfEchoed) {
  auto keys = Typed("ab");
  keys.push_back(Key(kEnter, 0x1C));
  Type(keys);
  EXPECT_EQ(Read(128), "ab\r\n");
  EXPECT_EQ(platform::Text.Line(0), "ab");
  EXPECT_EQ(platform::Text.row, 1);  // the Enter echoed as a line end
}

TEST_F(ConsoleDevice, WhatTheReaderDoesNotTakeWaitsForTheNextRead) {
  auto keys = Typed("abc");
  keys.push_back(Key(kEnter, 0x1C));
  keys.push_back(Key('z'));
  keys.push_back(Key(kEnter, 0x1C));
  Type(keys);
  EXPECT_EQ(Read(2), "ab");
  EXPECT_EQ(Read(2), "c\r");
  EXPECT_EQ(Read(2), "\n");  // the rest of the first line, no new line read for it
  EXPECT_EQ(Read(128), "z\r\n");
}

TEST_F(ConsoleDevice, ALongLineStopsAtTheDevicesLimit) {
  auto keys = Typed(std::string(130, 'x'));
  keys.push_back(Key(kEnter, 0x1C));
  Type(keys);
  EXPECT_EQ(Read(128), std::string(127, 'x') + "\r");
  EXPECT_EQ(Read(128), "\n");
}

TEST_F(ConsoleDevice, CtrlZAtTheStartEndsTheDataForGood) {
  std::vector<KeyEvent> keys = {Key(kCtrlZ), Key('y'), Key(kEnter, 0x1C), Key('q')};
  Type(keys);
  EXPECT_EQ(Read(128), "");
  EXPECT_EQ(platform::Text.Line(0), "^Zy");
  // From then on at once, without taking a key: the q stays for the program.
  EXPECT_EQ(Read(128), "");
  EXPECT_EQ(Read(128), "");
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(ConsoleDevice, CtrlZElsewhereIsIgnoredAndAnErasedOneIsNoEnd) {
  // "a", Ctrl+Z (ignored after the start), Esc (all erased), then Ctrl+Z, Backspace (its two
  // columns erased), "b".
  std::vector<KeyEvent> keys = {Key('a'),        Key(kCtrlZ), Key(kEsc),        Key(kCtrlZ),
                                Key(kBackspace), Key('b'),    Key(kEnter, 0x1C)};
  Type(keys);
  EXPECT_EQ(Read(128), "b\r\n");
  EXPECT_EQ(platform::Text.Line(0), "b");
}

TEST_F(ConsoleDevice, ExtendedKeysAreIgnored) {
  std::vector<KeyEvent> keys = {Key(0, 0x4D), Key('r'), Key(kEnter, 0x1C)};
  Type(keys);
  EXPECT_EQ(Read(128), "r\r\n");
}

}  // namespace
