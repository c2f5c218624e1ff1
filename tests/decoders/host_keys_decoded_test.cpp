// The host keys as the window's and the terminal's decoders deliver them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/real/keys/sdl_keys.h"
#include "platform/hosts/real/keys/term_keys.h"
#include "platform/keyboard/host_keys.h"
#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Host;
using keyboard_test::Nothing;
using keyboard_test::Show;
using platform::HostKey;
using platform::KeyEvent;

TEST(HostKeys, FromTheWindow) {
  struct Case {
    const char* what;
    SDL_Scancode sc;
    SDL_Keycode sym;
    Uint16 mod;
    KeyEvent expected;
  };
  const Case cases[] = {
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, Host(HostKey::kFullScreen)},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, Host(HostKey::kFullScreen)},
      {"right Ctrl+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_RCTRL, Host(HostKey::kSlower)},
      {"Ctrl+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL, Host(HostKey::kFaster)},
      {"F12 with Num Lock", SDL_SCANCODE_F12, SDLK_F12, KMOD_NUM, Host(HostKey::kSound)},
      {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT, Nothing()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(platform::SdlKeyEvent(c.sc, c.sym, c.mod)), Show(c.expected)) << c.what;
  }
}

TEST(HostKeys, FromTheTerminal) {
  struct Case {
    const char* term;
    const char* what;
    std::string bytes;
    KeyEvent expected;
  };
  const Case cases[] = {
      {"xterm", "F11", "\x1b[23~", Host(HostKey::kFullScreen)},
      {"xterm", "Alt+Enter", "\x1b\r", Host(HostKey::kFullScreen)},
      {"xterm", "Ctrl+F11", "\x1b[23;5~", Host(HostKey::kSlower)},
      {"xterm", "Ctrl+F12", "\x1b[24;5~", Host(HostKey::kFaster)},
      {"xterm", "F12", "\x1b[24~", Host(HostKey::kSound)},
      {"screen", "Ctrl+F11 in tmux", "\x1b[23;5~", Host(HostKey::kSlower)},
      {"screen", "Ctrl+F12 in tmux", "\x1b[24;5~", Host(HostKey::kFaster)},
      {"linux", "F11 on the console", "\x1b[23~", Host(HostKey::kFullScreen)},
  };
  for (const Case& c : cases) {
    platform::TermKeyDecoder decoder(c.term);
    decoder.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    std::vector<KeyEvent> got;
    while (auto press = decoder.Next()) got.push_back(platform::KeyPressEvent(*press));
    if (decoder.WaitMs() > 0) {
      if (auto press = decoder.Flush()) got.push_back(platform::KeyPressEvent(*press));
    }
    EXPECT_EQ(Show(got), Show(std::vector<KeyEvent>{c.expected})) << c.term << ": " << c.what;
  }
}

}  // namespace
