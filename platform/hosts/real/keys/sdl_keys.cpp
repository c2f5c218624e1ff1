/*
 * Turns an SDL key press into a KeyEvent in three steps. The scancode, which names a place on the
 * keyboard, is looked up in a fixed table of PC keys; the modifier mask is reduced to shift, ctrl
 * and alt; then a host key is answered by its position alone, and everything else goes to the
 * layout step with the letter the user's layout gives. Nothing is kept between calls.
 */
#include "platform/hosts/real/keys/sdl_keys.h"

#include <optional>

#include "platform/keyboard/host_keys.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {
namespace {

// One row of the table: an SDL position and the PC key at the same place. Several SDL positions
// may share a PC key, as print screen and SysRq do.
struct Position {
  SDL_Scancode sdl;
  PcKey key;
};

// SDL scancodes name USB key positions; the PC keyboard's are the same places.
constexpr Position kPositions[] = {
    {SDL_SCANCODE_ESCAPE, PcKey::kEsc},
    {SDL_SCANCODE_F1, PcKey::kF1},
    {SDL_SCANCODE_F2, PcKey::kF2},
    {SDL_SCANCODE_F3, PcKey::kF3},
    {SDL_SCANCODE_F4, PcKey::kF4},
    {SDL_SCANCODE_F5, PcKey::kF5},
    {SDL_SCANCODE_F6, PcKey::kF6},
    {SDL_SCANCODE_F7, PcKey::kF7},
    {SDL_SCANCODE_F8, PcKey::kF8},
    {SDL_SCANCODE_F9, PcKey::kF9},
    {SDL_SCANCODE_F10, PcKey::kF10},
    {SDL_SCANCODE_F11, PcKey::kF11},
    {SDL_SCANCODE_F12, PcKey::kF12},
    {SDL_SCANCODE_PRINTSCREEN, PcKey::kPrintScreen},
    {SDL_SCANCODE_SYSREQ, PcKey::kPrintScreen},  // Alt+PrtSc, reported by itself on some hosts
    {SDL_SCANCODE_SCROLLLOCK, PcKey::kScrollLock},
    {SDL_SCANCODE_PAUSE, PcKey::kPause},

    {SDL_SCANCODE_GRAVE, PcKey::kBackquote},
    {SDL_SCANCODE_1, PcKey::kDigit1},
    {SDL_SCANCODE_2, PcKey::kDigit2},
    {SDL_SCANCODE_3, PcKey::kDigit3},
    {SDL_SCANCODE_4, PcKey::kDigit4},
    {SDL_SCANCODE_5, PcKey::kDigit5},
    {SDL_SCANCODE_6, PcKey::kDigit6},
    {SDL_SCANCODE_7, PcKey::kDigit7},
    {SDL_SCANCODE_8, PcKey::kDigit8},
    {SDL_SCANCODE_9, PcKey::kDigit9},
    {SDL_SCANCODE_0, PcKey::kDigit0},
    {SDL_SCANCODE_MINUS, PcKey::kMinus},
    {SDL_SCANCODE_EQUALS, PcKey::kEquals},
    {SDL_SCANCODE_BACKSPACE, PcKey::kBackspace},

    {SDL_SCANCODE_TAB, PcKey::kTab},
    {SDL_SCANCODE_Q, PcKey::kQ},
    {SDL_SCANCODE_W, PcKey::kW},
    {SDL_SCANCODE_E, PcKey::kE},
    {SDL_SCANCODE_R, PcKey::kR},
    {SDL_SCANCODE_T, PcKey::kT},
    {SDL_SCANCODE_Y, PcKey::kY},
    {SDL_SCANCODE_U, PcKey::kU},
    {SDL_SCANCODE_I, PcKey::kI},
    {SDL_SCANCODE_O, PcKey::kO},
    {SDL_SCANCODE_P, PcKey::kP},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::kRightBracket},
    {SDL_SCANCODE_BACKSLASH, PcKey::kBackslash},
    {SDL_SCANCODE_NONUSHASH, PcKey::kBackslash},  // the ISO keyboard's key left of Enter

    {SDL_SCANCODE_CAPSLOCK, PcKey::kCapsLock},
    {SDL_SCANCODE_A, PcKey::kA},
    {SDL_SCANCODE_S, PcKey::kS},
    {SDL_SCANCODE_D, PcKey::kD},
    {SDL_SCANCODE_F, PcKey::kF},
    {SDL_SCANCODE_G, PcKey::kG},
    {SDL_SCANCODE_H, PcKey::kH},
    {SDL_SCANCODE_J, PcKey::kJ},
    {SDL_SCANCODE_K, PcKey::kK},
    {SDL_SCANCODE_L, PcKey::kL},
    {SDL_SCANCODE_SEMICOLON, PcKey::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::kQuote},
    {SDL_SCANCODE_RETURN, PcKey::kEnter},

    {SDL_SCANCODE_LSHIFT, PcKey::kLeftShift},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::kNonUsBackslash},
    {SDL_SCANCODE_Z, PcKey::kZ},
    {SDL_SCANCODE_X, PcKey::kX},
    {SDL_SCANCODE_C, PcKey::kC},
    {SDL_SCANCODE_V, PcKey::kV},
    {SDL_SCANCODE_B, PcKey::kB},
    {SDL_SCANCODE_N, PcKey::kN},
    {SDL_SCANCODE_M, PcKey::kM},
    {SDL_SCANCODE_COMMA, PcKey::kComma},
    {SDL_SCANCODE_PERIOD, PcKey::kPeriod},
    {SDL_SCANCODE_SLASH, PcKey::kSlash},
    {SDL_SCANCODE_RSHIFT, PcKey::kRightShift},

    {SDL_SCANCODE_LCTRL, PcKey::kLeftCtrl},
    {SDL_SCANCODE_LALT, PcKey::kLeftAlt},
    {SDL_SCANCODE_SPACE, PcKey::kSpace},
    {SDL_SCANCODE_RALT, PcKey::kRightAlt},
    {SDL_SCANCODE_RCTRL, PcKey::kRightCtrl},

    {SDL_SCANCODE_INSERT, PcKey::kInsert},
    {SDL_SCANCODE_HOME, PcKey::kHome},
    {SDL_SCANCODE_PAGEUP, PcKey::kPageUp},
    {SDL_SCANCODE_DELETE, PcKey::kDelete},
    {SDL_SCANCODE_END, PcKey::kEnd},
    {SDL_SCANCODE_PAGEDOWN, PcKey::kPageDown},
    {SDL_SCANCODE_UP, PcKey::kUp},
    {SDL_SCANCODE_LEFT, PcKey::kLeft},
    {SDL_SCANCODE_DOWN, PcKey::kDown},
    {SDL_SCANCODE_RIGHT, PcKey::kRight},

    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::kNumLock},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::kKpDivide},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::kKpMultiply},
    {SDL_SCANCODE_KP_MINUS, PcKey::kKpMinus},
    {SDL_SCANCODE_KP_7, PcKey::kKp7},
    {SDL_SCANCODE_KP_8, PcKey::kKp8},
    {SDL_SCANCODE_KP_9, PcKey::kKp9},
    {SDL_SCANCODE_KP_PLUS, PcKey::kKpPlus},
    {SDL_SCANCODE_KP_4, PcKey::kKp4},
    {SDL_SCANCODE_KP_5, PcKey::kKp5},
    {SDL_SCANCODE_KP_6, PcKey::kKp6},
    {SDL_SCANCODE_KP_1, PcKey::kKp1},
    {SDL_SCANCODE_KP_2, PcKey::kKp2},
    {SDL_SCANCODE_KP_3, PcKey::kKp3},
    {SDL_SCANCODE_KP_ENTER, PcKey::kKpEnter},
    {SDL_SCANCODE_KP_0, PcKey::kKp0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::kKpPeriod},
};

// Searches the table from the top and takes the first match, so the order of rows matters only if
// a scancode were listed twice.
std::optional<PcKey> KeyAt(SDL_Scancode sc) {
  for (const Position& p : kPositions) {
    if (p.sdl == sc) return p.key;
  }
  return std::nullopt;  // keys the 101/102-key keyboard lacks (Windows keys, media keys, ...)
}

}  // namespace

KeyEvent SdlKeyEvent(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
  const auto position = KeyAt(sc);
  // A key without a place in the table gives a default KeyEvent; its symbol is not looked at, even
  // when the layout makes it a letter.
  if (!position) return {};
  // Each SDL mask covers the left and the right key, so either one sets the flag and the sides are
  // not told apart.
  const KeyMods mods{.shift = (mod & KMOD_SHIFT) != 0,
                     .ctrl = (mod & KMOD_CTRL) != 0,
                     .alt = (mod & KMOD_ALT) != 0};
  // Num Lock is kept out of KeyMods: it plays no part in choosing a host key and is handed only to
  // the layout step.
  const bool num_lock = (mod & KMOD_NUM) != 0;
  // The host's own keys come first; none of them is a letter of any layout.
  if (HostKeyOf(*position, mods) != HostKey::kNone) return KeyPressEvent(*position, mods);
  // SDL's keycodes for letters are their lower-case ASCII values, so the cast loses nothing. On a
  // French layout the key at the Q position arrives with SDLK_a: the position stays kQ and the
  // letter is 'a'. A digit, an accented letter or a function key gives 0, meaning no plain letter.
  // Shift does not change the letter here; it travels in mods.
  const char letter = sym >= SDLK_a && sym <= SDLK_z ? static_cast<char>(sym) : 0;
  return LayoutKeyEvent(*position, letter, mods, num_lock);
}

}  // namespace platform
