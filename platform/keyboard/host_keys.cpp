#include "platform/keyboard/host_keys.h"

namespace platform {

namespace {

// Each of these gives nothing to the BIOS keyboard read (function 00h).
constexpr HostKeyPress kHostKeys[] = {
    {PcKey::kF11, {}, HostKey::kFullScreen, "F11"},
    {PcKey::kEnter, {.alt = true}, HostKey::kFullScreen, "Alt+Enter"},
    {PcKey::kF11, {.ctrl = true}, HostKey::kSlower, "Ctrl+F11"},
    {PcKey::kF12, {.ctrl = true}, HostKey::kFaster, "Ctrl+F12"},
    {PcKey::kF12, {}, HostKey::kSound, "F12"},
    {PcKey::kF11, {.shift = true}, HostKey::kStrip, "Shift+F11"},
    {PcKey::kF12, {.shift = true}, HostKey::kSavePicture, "Shift+F12"},
    {PcKey::kF11, {.alt = true}, HostKey::kSeekBack, "Alt+F11"},
    {PcKey::kF12, {.alt = true}, HostKey::kSeekForward, "Alt+F12"},
};

// In the order --help lists them. The page's strip cannot be hidden yet.
constexpr HostKeyAction kHostKeyActions[] = {
    {HostKey::kFullScreen, true, "full screen on and off"},
    {HostKey::kSlower, true, "the pace one step slower"},
    {HostKey::kFaster, true, "the pace one step faster"},
    {HostKey::kSound, true, "sound on and off"},
    {HostKey::kStrip, true, "the status strip under the picture off and on"},
    {HostKey::kSavePicture, true, "save the picture as shown, a PNG file"},
    {HostKey::kSeekBack, true, "5 s back in a file"},
    {HostKey::kSeekForward, true, "5 s on in a file"},
};

bool Same(KeyMods a, KeyMods b) {
  return a.shift == b.shift && a.ctrl == b.ctrl && a.alt == b.alt;
}

}  // namespace

std::span<const HostKeyPress> HostKeyPresses() {
  return kHostKeys;
}

std::span<const HostKeyAction> HostKeyActions() {
  return kHostKeyActions;
}

std::string HostKeyChords(HostKey host) {
  std::string chords;
  for (const HostKeyPress& press : kHostKeys) {
    if (press.host != host) continue;
    if (!chords.empty()) chords += ", ";
    chords += press.chord;
  }
  return chords;
}

HostKey HostKeyOf(PcKey key, KeyMods mods) {
  for (const HostKeyPress& row : kHostKeys) {
    if (row.key == key && Same(row.mods, mods)) return row.host;
  }
  return HostKey::kNone;
}

KeyEvent KeyPressEvent(PcKey key, KeyMods mods, bool num_lock) {
  const HostKey host = HostKeyOf(key, mods);
  if (host == HostKey::kNone) return BiosKeyEvent(key, mods, num_lock);
  KeyEvent event;
  event.kind = KeyEvent::Kind::kHost;
  event.host = host;
  return event;
}

}  // namespace platform
