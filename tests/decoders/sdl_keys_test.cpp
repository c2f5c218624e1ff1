#include "platform/hosts/real/keys/sdl_keys.h"

#include <gtest/gtest.h>

#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Break;
using keyboard_test::Extended;
using keyboard_test::Host;
using keyboard_test::Key;
using keyboard_test::Nothing;
using keyboard_test::Show;
using platform::HostKey;
using platform::KeyEvent;
using platform::SdlKeyEvent;

struct Case {
  const char* what;
  SDL_Scancode sc;
  SDL_Keycode sym;
  Uint16 mod;
  KeyEvent expected;
};

void ExpectCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Show(SdlKeyEvent(c.sc, c.sym, c.mod)), Show(c.expected)) << c.what;
  }
}

TEST(SdlKeyEvent, UsLayout) {
  ExpectCases({
      {"q", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, Key('q', 0x10)},
      {"Shift+q", SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, Key('Q', 0x10)},
      {"right Shift+q", SDL_SCANCODE_Q, SDLK_q, KMOD_RSHIFT, Key('Q', 0x10)},
      {"Ctrl+s", SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, Key(19, 0x1F)},
      {"Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, Extended(45)},
      {"right Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_RALT, Extended(45)},
      {"Caps Lock is not modelled", SDL_SCANCODE_Q, SDLK_q, KMOD_CAPS, Key('q', 0x10)},
      {"Shift+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT, Key('+', 0x0D)},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, Key(13, 0x1C)},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, Key(27, 0x01)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, Key(8, 0x0E)},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, Key(' ', 0x39)},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, Extended(15)},
  });
}

TEST(SdlKeyEvent, ExtendedKeys) {
  ExpectCases({
      {"F8", SDL_SCANCODE_F8, SDLK_F8, KMOD_NONE, Extended(66)},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, Extended(84)},
      {"Ctrl+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL, Extended(98)},
      {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, Extended(113)},
      {"F11 is the host's", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, Host(HostKey::kFullScreen)},
      {"F12 is the host's", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, Host(HostKey::kSound)},
      {"Shift+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, Host(HostKey::kStrip)},
      {"Alt+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, Host(HostKey::kSeekForward)},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, Extended(77)},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, Extended(116)},
      {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, Nothing()},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, Extended(81)},
      {"gray keys ignore Num Lock", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NUM, Extended(80)},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, Extended(83)},
  });
}

TEST(SdlKeyEvent, KeypadFollowsNumLock) {
  ExpectCases({
      {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, Extended(80)},
      {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, Extended(81)},
      {"keypad 6, Num Lock off", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, Extended(77)},
      {"keypad 2, Num Lock on", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NUM, Key('2', 0x50)},
      {"Shift+keypad 2, Num Lock on", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NUM | KMOD_LSHIFT,
       Extended(80)},
      {"keypad 5, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, Nothing()},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, Key(13, 0x1C)},
      {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, Key('+', 0x4E)},
  });
}

TEST(SdlKeyEvent, LettersComeFromTheKeysymAndScanCodesFromThePosition) {
  ExpectCases({
      // AZERTY: the Q position types a, the A position q, the ; position m.
      {"AZERTY a", SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, Key('a', 0x10)},
      {"AZERTY Shift+a", SDL_SCANCODE_Q, SDLK_a, KMOD_LSHIFT, Key('A', 0x10)},
      {"AZERTY Ctrl+a", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, Key(1, 0x10)},
      {"AZERTY Alt+a", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, Extended(0x10)},
      {"AZERTY q", SDL_SCANCODE_A, SDLK_q, KMOD_NONE, Key('q', 0x1E)},
      {"AZERTY m", SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_NONE, Key('m', 0x27)},
      // QWERTZ swaps Y and Z.
      {"QWERTZ z", SDL_SCANCODE_Y, SDLK_z, KMOD_NONE, Key('z', 0x15)},
      {"QWERTZ y", SDL_SCANCODE_Z, SDLK_y, KMOD_NONE, Key('y', 0x2C)},
      // Keysyms that are no ASCII letter leave the US key of the position.
      {"Cyrillic on Q", SDL_SCANCODE_Q, 0x439, KMOD_NONE, Key('q', 0x10)},
      {"German sharp s on -", SDL_SCANCODE_MINUS, 0xDF, KMOD_NONE, Key('-', 0x0C)},
      {"AZERTY & on 1", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, Key('1', 0x02)},
      // Only typing keys take a letter from the keysym.
      {"letter keysym on F1", SDL_SCANCODE_F1, SDLK_a, KMOD_NONE, Extended(59)},
      {"letter keysym on keypad", SDL_SCANCODE_KP_2, SDLK_b, KMOD_NONE, Extended(80)},
  });
}

TEST(SdlKeyEvent, ModifierKeysAloneDeliverNothing) {
  ExpectCases({
      {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, Nothing()},
      {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, Nothing()},
      {"left Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, Nothing()},
      {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, Nothing()},
      {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, Nothing()},
      {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, Nothing()},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, Nothing()},
      {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, Nothing()},
  });
}

TEST(SdlKeyEvent, CtrlPauseIsTheBreak) {
  ExpectCases({
      {"Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, Break()},
      {"right Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, Break()},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, Nothing()},
      {"Ctrl+c is only a keystroke", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, Key(3, 0x2E)},
  });
}

TEST(SdlKeyEvent, KeysThePcKeyboardLacksDeliverNothing) {
  ExpectCases({
      {"Windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, Nothing()},
      {"Menu key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, Nothing()},
      {"media key", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_NONE, Nothing()},
      {"unknown", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, Nothing()},
      {"keypad =", SDL_SCANCODE_KP_EQUALS, SDLK_KP_EQUALS, KMOD_NONE, Nothing()},
  });
}

TEST(SdlKeyEvent, IsoKeys) {
  ExpectCases({
      {"102nd key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, Key('\\', 0x56)},
      {"ISO key left of Enter", SDL_SCANCODE_NONUSHASH, SDLK_HASH, KMOD_NONE, Key('\\', 0x2B)},
  });
}

}  // namespace
