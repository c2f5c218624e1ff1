// Which sequence a terminal sends for which key of the PC keyboard, per terminal family, and
// libtermkey's key names as PC keys.
#pragma once

#include <optional>
#include <string_view>

#include "platform/hosts/real/keys/term_press.h"

namespace platform {

// Terminals that send the same sequences for the same keys.
enum class TermFamily {
  kXterm,  // xterm and what follows it: VTE, st's F keys, screen, tmux, the Linux console
  kRxvt,   // rxvt and rxvt-unicode: ~ ^ $ @ after a key's number for Shift and Ctrl
  kSt,     // st (suckless): xterm's keys, but editing keys as the terminal's editing commands
};

// The family of a TERM name; an unknown one reads as xterm.
TermFamily FamilyOf(std::string_view term);

// A key as libtermkey reports it. libtermkey 0.22 can fill in a key from arguments a malformed
// sequence lacks (ESC [;u), so its enum fields are read as plain numbers and checked.
struct LibtermkeyKey {
  int type;
  int sym;
  long codepoint;
  int number;
  int modifiers;
};

std::optional<TermPress> PressOf(const LibtermkeyKey& key);

// A whole control sequence (ESC [ ... or ESC O x) that the family sends for a key libtermkey
// reads wrong or not at all.
std::optional<TermPress> PressOfSequence(TermFamily family, std::string_view sequence);

}  // namespace platform
