#include "platform/hosts/real/terminal_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/console/keyboard_buffer.h"

namespace {

using platform::KeyEvent;
using platform::TerminalReader;

// What the terminal has sent and not yet been read, and the clock, for the reader under test.
std::string pending;
int64_t now_ns = 0;

int ReadPending(unsigned char* buffer, int size) {
  const int n = std::min(size, static_cast<int>(pending.size()));
  std::memcpy(buffer, pending.data(), static_cast<size_t>(n));
  pending.erase(0, static_cast<size_t>(n));
  return n;
}
int64_t Now() {
  return now_ns;
}

std::string TakeBuffer() {
  std::string typed;
  while (!platform::KeyBufferEmpty()) typed += static_cast<char>(platform::PopKeystroke().ascii);
  return typed;
}

class TerminalReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetKeyboard();
    pending.clear();
    now_ns = 0;
  }
  void TearDown() override { platform::ResetKeyboard(); }

  std::vector<KeyEvent> host_keys_;
  TerminalReader reader_{"xterm",
                         [this](const KeyEvent& event) {
                           if (event.kind == KeyEvent::Kind::kHost) {
                             host_keys_.push_back(event);
                           } else {
                             platform::PushKeyEvent(event);
                           }
                         },
                         ReadPending, Now};
};

TEST_F(TerminalReaderTest, TypedAheadComesBeforeTheTerminalsKeys) {
  pending = "xy";
  reader_.TypeAhead("ab");
  EXPECT_TRUE(reader_.TypingAhead());
  reader_.Read();
  EXPECT_FALSE(reader_.TypingAhead());
  EXPECT_EQ(TakeBuffer(), "ab\rxy");
}

TEST_F(TerminalReaderTest, TypedAheadWaitsForRoomAndTheTerminalAfterIt) {
  const std::string name(20, 'n');
  pending = "xy";
  reader_.TypeAhead(name);
  reader_.Read();
  EXPECT_EQ(platform::KeystrokesWaiting(), platform::kKeyBufferSize);
  EXPECT_EQ(pending, "xy");  // not read while typed-ahead keys wait
  std::string taken = TakeBuffer();
  reader_.Read();
  taken += TakeBuffer();
  EXPECT_EQ(taken, name + "\rxy");
}

TEST_F(TerminalReaderTest, KeysBeyondTheBuffersRoomWaitAndNoneIsDropped) {
  const std::string many(100, 'k');
  pending = many;
  std::string taken;
  for (int i = 0; i < 10; ++i) {
    reader_.Read();
    EXPECT_LE(platform::KeystrokesWaiting(), platform::kKeyBufferSize);
    taken += TakeBuffer();
  }
  EXPECT_EQ(taken, many);
}

TEST_F(TerminalReaderTest, ALoneEscIsEscOnceNothingFollowsInTime) {
  pending = "\x1b";
  reader_.Read();
  EXPECT_TRUE(platform::KeyBufferEmpty());  // it may begin a sequence
  now_ns += 1'000'000'000;
  reader_.Read();
  EXPECT_EQ(TakeBuffer(), "\x1b");
}

TEST_F(TerminalReaderTest, HostKeysGoToTheHandlerNotTheBuffer) {
  pending = "\x1b[24;5~q";  // Ctrl+F12, q
  reader_.Read();
  ASSERT_EQ(host_keys_.size(), 1u);
  EXPECT_EQ(host_keys_[0].host, platform::HostKey::kFaster);
  EXPECT_EQ(TakeBuffer(), "q");
}

}  // namespace

TEST_F(TerminalReaderTest, AltCommandsAsEighthBitLettersAreNoticedAndStayLetters) {
  const struct {
    const char* bytes;
    bool noticed;
  } cases[] = {
      {"\xC3\xB8", true},   // Alt+X as U+00F8
      {"\xC3\xA2", true},   // Alt+B
      {"\xC3\xAE", true},   // Alt+N
      {"\xC3\xAD", true},   // Alt+M
      {"\xC3\x98", true},   // Alt+Shift+X
      {"\xC3\xA9", false},  // U+00E9, Alt+I: no command of the program
      {"\xC2\xB8", false},  // U+00B8, another lead byte
      {"\xB8", false},      // the second byte alone
      {"\x1b"
       "x",
       false},  // Alt+X as an Esc prefix: the program's own Alt
      {"x\xC3"
       "a\xB8",
       false},
  };
  for (const auto& c : cases) {
    platform::ResetKeyboard();
    pending = c.bytes;
    reader_.Read();
    EXPECT_EQ(reader_.TakeAltAsLetter(), c.noticed) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(reader_.TakeAltAsLetter()) << "told twice";
  }
  // The letter reaches the program as the bytes it came as.
  platform::ResetKeyboard();
  pending = "\xC3\xB8";
  reader_.Read();
  EXPECT_EQ(TakeBuffer(), "\xC3\xB8");
}

TEST_F(TerminalReaderTest, ABurstOfHostKeysIsTakenWholeWithTheKeysBehindIt) {
  // 500 Ctrl+F12 (xterm) and a q behind them: one read takes them all, the q in its place.
  std::string burst;
  for (int i = 0; i < 500; ++i) burst += "\x1b[24;5~";
  pending = "a" + burst + "q";
  reader_.Read();
  EXPECT_EQ(host_keys_.size(), 500u);
  EXPECT_EQ(TakeBuffer(), "aq");
  EXPECT_TRUE(pending.empty());
}

TEST_F(TerminalReaderTest, WhatTheBufferHasNoRoomForIsKeptForLater) {
  pending = std::string(40, 'k');
  reader_.Read();
  EXPECT_EQ(TakeBuffer(), std::string(15, 'k'));  // the PC's buffer holds 15
  for (int i = 0; i < 3; ++i) reader_.Read();
  EXPECT_EQ(TakeBuffer(), std::string(15, 'k'));
  reader_.Read();
  EXPECT_EQ(TakeBuffer(), std::string(10, 'k'));
}

// A paste read in one piece: what the buffer has no room for is already out of the terminal, so
// the reader says it holds keys, and each key the program takes lets the next one in.
TEST_F(TerminalReaderTest, KeysHeldFollowOneByOneAsTheProgramTakesThem) {
  const std::string paste = std::string(126, 'p') + "\r";
  pending = paste;
  EXPECT_FALSE(reader_.KeysHeld());
  reader_.Read();
  EXPECT_EQ(platform::KeystrokesWaiting(), platform::kKeyBufferSize);
  EXPECT_TRUE(pending.empty());  // all of it out of the terminal, in one read
  EXPECT_TRUE(reader_.KeysHeld());
  std::string taken;
  while (reader_.KeysHeld() || !pending.empty() || !platform::KeyBufferEmpty()) {
    ASSERT_LE(taken.size(), paste.size());
    taken += static_cast<char>(platform::PopKeystroke().ascii);
    reader_.Read();
    EXPECT_LE(platform::KeystrokesWaiting(), platform::kKeyBufferSize);
  }
  EXPECT_EQ(taken, paste);
  EXPECT_FALSE(reader_.KeysHeld());
}

// Keys typed for the user wait the same way, and the terminal's behind them.
TEST_F(TerminalReaderTest, KeysTypedAheadAreHeldTooUntilTheyAreIn) {
  reader_.TypeAhead(std::string(20, 'n'));
  pending = "x";
  reader_.Read();
  EXPECT_TRUE(reader_.KeysHeld());
  TakeBuffer();
  reader_.Read();
  EXPECT_EQ(TakeBuffer(), std::string(5, 'n') + "\rx");
  EXPECT_FALSE(reader_.KeysHeld());
}
