// One key read from the terminal, before the BIOS keyboard read makes a keystroke of it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard/keystroke.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {

// A key of the PC keyboard with the modifiers held, or a byte 0x80 and up passed on as it is
// (`key` empty), so that UTF-8 reaches the program as its bytes. Keys that give the program
// nothing (F11, F12, Alt+Enter, ...) are presses too: a host may take them for itself.
struct TermPress {
  std::optional<PcKey> key;
  KeyMods mods;
  bool num_lock = false;  // an application keypad sends its keys as digits
  uint8_t byte = 0;
};

// What the press puts where int 16h fn 00h reads it.
KeyEvent EventOf(const TermPress& press);
// The press as the host receives it: a host key (host_keys.h), else EventOf (a byte passed on
// as it is stays that byte).
KeyEvent KeyPressEvent(const TermPress& press);

}  // namespace platform
