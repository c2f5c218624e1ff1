// Keys from a web page, as the PC BIOS keyboard read would see them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keyboard/keystroke.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {

// The PC key at a KeyboardEvent.code (a physical position: "KeyQ", "Numpad2", "ArrowUp", ...);
// none for keys the 101/102-key keyboard lacks.
std::optional<PcKey> DomKeyAt(std::string_view code);

// For a keydown. `key` is KeyboardEvent.key: a letter there is what the layout prints on the
// key, as for the window. num_lock is getModifierState("NumLock").
KeyEvent DomKeyEvent(std::string_view code, std::string_view key, KeyMods mods, bool num_lock);

}  // namespace platform
