#include "platform/hosts/real/host_key_handler.h"

#include <gtest/gtest.h>

#include "platform/console/keyboard_buffer.h"
#include "platform/keyboard/pc_keyboard.h"

namespace {

using platform::HostKey;
using platform::KeyEvent;

KeyEvent Host(HostKey key) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kHost;
  event.host = key;
  return event;
}

// No window is opened: the keys act on the pace and the sound's choice, which need none.
class HostKeyHandlerTest : public testing::Test {
 protected:
  void SetUp() override { platform::ResetKeyboard(); }
  void TearDown() override { platform::ResetKeyboard(); }

  platform::SdlWindow window_;
  platform::PaceControl pace_;
  platform::SoundFeed sound_;
  int titles_ = 0;
  platform::HostKeyHandler keys_{window_, pace_, sound_, [this] { ++titles_; }};
};

TEST_F(HostKeyHandlerTest, ThePCKeysGoIntoTheBuffer) {
  keys_.Deliver(platform::BiosKeyEvent(platform::PcKey::kA, {}));
  keys_.Deliver(platform::BiosKeyEvent(platform::PcKey::kA, {}), true);
  EXPECT_EQ(platform::KeystrokesWaiting(), 2);
  EXPECT_EQ(titles_, 0);
}

TEST_F(HostKeyHandlerTest, HostKeysNeverEnterTheBuffer) {
  for (HostKey key : {HostKey::kFullScreen, HostKey::kSlower, HostKey::kFaster, HostKey::kSound}) {
    keys_.Deliver(Host(key));
  }
  EXPECT_EQ(platform::KeystrokesWaiting(), 0);
  EXPECT_FALSE(window_.IsOpen());  // full screen without a window does nothing
}

TEST_F(HostKeyHandlerTest, AHeldPaceKeyStepsOnAndAHeldSoundKeyTogglesOnce) {
  pace_.Begin("VOICE.VOC", true, 0);
  keys_.Deliver(Host(HostKey::kFaster));
  keys_.Deliver(Host(HostKey::kFaster), true);
  EXPECT_EQ(pace_.current(), platform::FasterPace(platform::FasterPace(platform::kFilePace)));
  EXPECT_EQ(titles_, 2);
  keys_.Deliver(Host(HostKey::kFullScreen), true);
  EXPECT_EQ(titles_, 2);
}

TEST_F(HostKeyHandlerTest, TheSoundKeyAtThePromptChoosesSoundForLater) {
  keys_.Deliver(Host(HostKey::kSound));
  EXPECT_TRUE(sound_.requested());
  EXPECT_FALSE(sound_.on());
  EXPECT_EQ(sound_.note(), "sound on");
  keys_.Deliver(Host(HostKey::kSound), true);  // held: no flicker
  EXPECT_TRUE(sound_.requested());
  keys_.Deliver(Host(HostKey::kSound));
  EXPECT_FALSE(sound_.requested());
  EXPECT_EQ(sound_.note(), "");
  EXPECT_EQ(titles_, 2);
}

}  // namespace
