// The host's own keys, taken before the keystroke table: only presses that deliver nothing on
// a PC keyboard, so the program loses no key to them. Every host's key decoder asks here first.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/keyboard/keystroke.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {

// The host keys, one table: each press and the action it takes, as a person writes it.
struct HostKeyPress {
  PcKey key;
  KeyMods mods;
  HostKey host;
  std::string_view chord;  // "Alt+Enter"
};

// Each action in the words of --help and the key lists, and whether the page has it.
struct HostKeyAction {
  HostKey host;
  bool on_page;
  std::string_view words;
};

std::span<const HostKeyPress> HostKeyPresses();
std::span<const HostKeyAction> HostKeyActions();

// The chords of one action, joined: "F11, Alt+Enter".
std::string HostKeyChords(HostKey host);

// The host key of a press with exactly these modifiers, or HostKey::kNone.
HostKey HostKeyOf(PcKey key, KeyMods mods);

// Whether a held key's repeats act: they step the pace on but toggle nothing (a held F11 would
// flicker between the two modes).
inline bool RepeatsAct(HostKey key) {
  return key == HostKey::kSlower || key == HostKey::kFaster;
}

// A press as the host receives it: a host key (Kind::kHost), else what the BIOS keyboard read
// gets from it (BiosKeyEvent).
KeyEvent KeyPressEvent(PcKey key, KeyMods mods, bool num_lock = false);

}  // namespace platform
