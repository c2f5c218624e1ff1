#include "platform/hosts/real/keys/term_press.h"

#include "platform/keyboard/host_keys.h"

namespace platform {

KeyEvent EventOf(const TermPress& press) {
  if (!press.key) {
    KeyEvent event;
    event.kind = KeyEvent::Kind::kKeystroke;
    event.stroke = {press.byte, 0};
    return event;
  }
  return BiosKeyEvent(*press.key, press.mods, press.num_lock);
}

KeyEvent KeyPressEvent(const TermPress& press) {
  return press.key ? KeyPressEvent(*press.key, press.mods, press.num_lock) : EventOf(press);
}

}  // namespace platform
