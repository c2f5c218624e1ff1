// Keys from an SDL2 window, as the PC BIOS keyboard read would see them.
#pragma once

#include <SDL_keycode.h>

#include "platform/keyboard/keystroke.h"

namespace platform {

// For a key-down event. The scan code follows the key's position; a key whose keysym is a
// letter types that letter (so AZERTY's A position gives 'a' with the Q position's scan code).
// Modifier keys alone deliver nothing; KMOD_NUM is Num Lock for the keypad. The host's own keys
// come as Kind::kHost.
KeyEvent SdlKeyEvent(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod);

}  // namespace platform
