#include "platform/keyboard/host_keys.h"

namespace platform {

namespace {

struct HostKeyRow {
  PcKey key;
  KeyMods mods;
  HostKey host;
};

// Each of these gives nothing to the BIOS keyboard read (function 00h).
constexpr HostKeyRow kHostKeys[] = {
    {PcKey::kF11, {}, HostKey::kFullScreen},
    {PcKey::kEnter, {.alt = true}, HostKey::kFullScreen},
    {PcKey::kF11, {.ctrl = true}, HostKey::kSlower},
    {PcKey::kF12, {.ctrl = true}, HostKey::kFaster},
    {PcKey::kF12, {}, HostKey::kSound},
    {PcKey::kF11, {.shift = true}, HostKey::kStrip},
    {PcKey::kF12, {.shift = true}, HostKey::kSavePicture},
    {PcKey::kF11, {.alt = true}, HostKey::kSeekBack},
    {PcKey::kF12, {.alt = true}, HostKey::kSeekForward},
};

bool Same(KeyMods a, KeyMods b) {
  return a.shift == b.shift && a.ctrl == b.ctrl && a.alt == b.alt;
}

}  // namespace

HostKey HostKeyOf(PcKey key, KeyMods mods) {
  for (const HostKeyRow& row : kHostKeys) {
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
