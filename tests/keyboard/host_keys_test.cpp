#include "platform/keyboard/host_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard/pc_keyboard.h"
#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Host;
using keyboard_test::Nothing;
using keyboard_test::Show;
using platform::HostKey;
using platform::KeyEvent;
using platform::KeyMods;
using platform::PcKey;

constexpr KeyMods kPlain{};
constexpr KeyMods kShift{.shift = true};
constexpr KeyMods kCtrl{.ctrl = true};
constexpr KeyMods kAlt{.alt = true};
constexpr KeyMods kCtrlAlt{.ctrl = true, .alt = true};
constexpr KeyMods kCtrlShift{.shift = true, .ctrl = true};

// Every PcKey with every combination of Shift, Ctrl and Alt.
template <typename F>
void ForEveryPress(F f) {
  for (int k = 0; k < platform::kPcKeyCount; ++k) {
    for (int m = 0; m < 8; ++m) {
      f(static_cast<PcKey>(k),
        KeyMods{.shift = (m & 1) != 0, .ctrl = (m & 2) != 0, .alt = (m & 4) != 0});
    }
  }
}

TEST(HostKeys, OnlyPressesThatDeliverNothingToTheProgram) {
  int host_keys = 0;
  ForEveryPress([&](PcKey key, KeyMods mods) {
    if (platform::HostKeyOf(key, mods) == HostKey::kNone) return;
    ++host_keys;
    EXPECT_EQ(Show(platform::BiosKeyEvent(key, mods)), Show(Nothing()))
        << "host key " << static_cast<int>(key) << " would take a keystroke from the program";
  });
  EXPECT_EQ(host_keys, 9);
}

TEST(HostKeys, EveryOtherPressIsTheBiosKeystroke) {
  ForEveryPress([](PcKey key, KeyMods mods) {
    if (platform::HostKeyOf(key, mods) != HostKey::kNone) return;
    for (bool num_lock : {false, true}) {
      EXPECT_EQ(Show(platform::KeyPressEvent(key, mods, num_lock)),
                Show(platform::BiosKeyEvent(key, mods, num_lock)))
          << static_cast<int>(key);
    }
  });
}

struct PressCase {
  const char* what;
  PcKey key;
  KeyMods mods;
  HostKey expected;
};

TEST(HostKeys, Table) {
  const PressCase cases[] = {
      {"F11", PcKey::kF11, kPlain, HostKey::kFullScreen},
      {"Alt+Enter", PcKey::kEnter, kAlt, HostKey::kFullScreen},
      {"Ctrl+F11", PcKey::kF11, kCtrl, HostKey::kSlower},
      {"Ctrl+F12", PcKey::kF12, kCtrl, HostKey::kFaster},
      {"F12", PcKey::kF12, kPlain, HostKey::kSound},
      {"Shift+F11", PcKey::kF11, kShift, HostKey::kStrip},
      {"Shift+F12", PcKey::kF12, kShift, HostKey::kSavePicture},
      {"Alt+F11", PcKey::kF11, kAlt, HostKey::kSeekBack},
      {"Alt+F12", PcKey::kF12, kAlt, HostKey::kSeekForward},
      {"Ctrl+Shift+F12", PcKey::kF12, kCtrlShift, HostKey::kNone},
      {"Ctrl+Alt+F11", PcKey::kF11, kCtrlAlt, HostKey::kNone},
      {"Enter", PcKey::kEnter, kPlain, HostKey::kNone},
      {"Alt+keypad Enter", PcKey::kKpEnter, kAlt, HostKey::kNone},
      {"Ctrl+Enter", PcKey::kEnter, kCtrl, HostKey::kNone},
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(static_cast<int>(platform::HostKeyOf(c.key, c.mods)), static_cast<int>(c.expected))
        << c.what;
  }
}

TEST(HostKeys, HeldKeysRepeatOnlyThePaceSteps) {
  EXPECT_TRUE(platform::RepeatsAct(HostKey::kSlower));
  EXPECT_TRUE(platform::RepeatsAct(HostKey::kFaster));
  EXPECT_FALSE(platform::RepeatsAct(HostKey::kFullScreen));
  EXPECT_FALSE(platform::RepeatsAct(HostKey::kSound));
  EXPECT_FALSE(platform::RepeatsAct(HostKey::kNone));
}

}  // namespace
