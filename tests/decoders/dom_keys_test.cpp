#include "platform/hosts/browser/dom_keys.h"

#include <gtest/gtest.h>

#include "platform/hosts/real/keys/sdl_keys.h"
#include "tests/keyboard/key_event_text.h"

namespace {

using keyboard_test::Break;
using keyboard_test::Extended;
using keyboard_test::Host;
using keyboard_test::Key;
using keyboard_test::Nothing;
using keyboard_test::Show;
using platform::DomKeyEvent;
using platform::KeyEvent;
using platform::KeyMods;

constexpr KeyMods kNone{};
constexpr KeyMods kShift{.shift = true};
constexpr KeyMods kCtrl{.ctrl = true};
constexpr KeyMods kAlt{.alt = true};

struct Case {
  const char* code;
  const char* key;
  KeyMods mods;
  bool num_lock;
  KeyEvent expected;
};

TEST(DomKeyEvent, KeysByPhysicalCode) {
  const Case cases[] = {
      {"KeyQ", "q", kNone, false, Key('q', 0x10)},
      {"KeyQ", "Q", kShift, false, Key('Q', 0x10)},
      {"KeyS", "s", kCtrl, false, Key(19, 0x1F)},
      {"KeyX", "x", kAlt, false, Extended(45)},
      {"Equal", "+", kShift, false, Key('+', 0x0D)},
      {"Minus", "-", kNone, false, Key('-', 0x0C)},
      {"Enter", "Enter", kNone, false, Key(13, 0x1C)},
      {"NumpadEnter", "Enter", kNone, false, Key(13, 0x1C)},
      {"Escape", "Escape", kNone, false, Key(27, 0x01)},
      {"Backspace", "Backspace", kNone, false, Key(8, 0x0E)},
      {"ArrowRight", "ArrowRight", kNone, false, Extended(77)},
      {"ArrowDown", "ArrowDown", kNone, false, Extended(80)},
      {"PageDown", "PageDown", kNone, false, Extended(81)},
      {"F8", "F8", kNone, false, Extended(66)},
      {"F9", "F9", kNone, false, Extended(67)},
      {"F11", "F11", kNone, false, Host(platform::HostKey::kFullScreen)},
      {"F12", "F12", kCtrl, false, Host(platform::HostKey::kFaster)},
      {"F12", "F12", kAlt, false, Host(platform::HostKey::kSeekForward)},
      {"Pause", "Pause", kCtrl, false, Break()},
      {"Numpad2", "ArrowDown", kNone, false, Extended(80)},
      {"Numpad2", "2", kNone, true, Key('2', 0x50)},
      {"NumpadAdd", "+", kNone, false, Key('+', 0x4E)},
      // The layout's letter on a typing key: AZERTY's A position types 'a' with Q's scan code.
      {"KeyQ", "a", kNone, false, Key('a', 0x10)},
      {"KeyQ", "A", kShift, false, Key('A', 0x10)},
      {"Semicolon", "m", kNone, false, Key('m', 0x27)},
      // Not a letter: the position's own character.
      {"Digit2", "é", kNone, false, Key('2', 0x03)},
      {"Digit1", "&", kNone, false, Key('1', 0x02)},
      // Keys the PC keyboard lacks, and modifiers alone.
      {"MetaLeft", "Meta", kNone, false, Nothing()},
      {"AudioVolumeUp", "AudioVolumeUp", kNone, false, Nothing()},
      {"ShiftLeft", "Shift", kShift, false, Nothing()},
      {"", "", kNone, false, Nothing()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(DomKeyEvent(c.code, c.key, c.mods, c.num_lock)), Show(c.expected))
        << c.code << " key=" << c.key;
  }
}

// The page and the window name the same positions: each gives what the other does, in every
// shift state.
TEST(DomKeyEvent, SameAsTheWindow) {
  struct Pair {
    const char* code;
    SDL_Scancode sdl;
  };
  const Pair pairs[] = {
      {"Escape", SDL_SCANCODE_ESCAPE},
      {"F1", SDL_SCANCODE_F1},
      {"F10", SDL_SCANCODE_F10},
      {"F12", SDL_SCANCODE_F12},
      {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
      {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
      {"Pause", SDL_SCANCODE_PAUSE},
      {"Backquote", SDL_SCANCODE_GRAVE},
      {"Digit0", SDL_SCANCODE_0},
      {"Equal", SDL_SCANCODE_EQUALS},
      {"Tab", SDL_SCANCODE_TAB},
      {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"Quote", SDL_SCANCODE_APOSTROPHE},
      {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
      {"Slash", SDL_SCANCODE_SLASH},
      {"Space", SDL_SCANCODE_SPACE},
      {"Insert", SDL_SCANCODE_INSERT},
      {"Delete", SDL_SCANCODE_DELETE},
      {"Home", SDL_SCANCODE_HOME},
      {"End", SDL_SCANCODE_END},
      {"PageUp", SDL_SCANCODE_PAGEUP},
      {"ArrowUp", SDL_SCANCODE_UP},
      {"ArrowLeft", SDL_SCANCODE_LEFT},
      {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
      {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
      {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"Numpad5", SDL_SCANCODE_KP_5},
      {"Numpad0", SDL_SCANCODE_KP_0},
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"ControlRight", SDL_SCANCODE_RCTRL},
      {"AltRight", SDL_SCANCODE_RALT},
  };
  struct State {
    KeyMods mods;
    Uint16 sdl;
  };
  const State states[] = {
      {kNone, KMOD_NONE}, {kShift, KMOD_LSHIFT}, {kCtrl, KMOD_LCTRL}, {kAlt, KMOD_LALT}};
  for (const Pair& p : pairs) {
    for (const State& s : states) {
      for (bool num_lock : {false, true}) {
        const Uint16 mod = static_cast<Uint16>(s.sdl | (num_lock ? KMOD_NUM : 0));
        EXPECT_EQ(Show(DomKeyEvent(p.code, "", s.mods, num_lock)),
                  Show(platform::SdlKeyEvent(p.sdl, SDLK_UNKNOWN, mod)))
            << p.code << " shift=" << s.mods.shift << " ctrl=" << s.mods.ctrl
            << " alt=" << s.mods.alt << " num=" << num_lock;
      }
    }
  }
}

}  // namespace
