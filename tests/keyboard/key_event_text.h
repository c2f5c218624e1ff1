// Key events as short text, so a failed comparison says what came instead.
#pragma once

#include <string>
#include <vector>

#include "platform/keyboard/keystroke.h"

namespace keyboard_test {

using platform::KeyEvent;

inline KeyEvent Key(uint8_t ascii, uint8_t scan) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kKeystroke;
  event.stroke = {ascii, scan};
  return event;
}

inline KeyEvent Extended(uint8_t scan) {
  return Key(0, scan);
}

inline KeyEvent Nothing() {
  return {};
}

inline KeyEvent Host(platform::HostKey key) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kHost;
  event.host = key;
  return event;
}

inline KeyEvent Break() {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kBreak;
  event.stroke = {3, 0};
  return event;
}

inline std::string Show(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::kNothing:
      return "nothing";
    case KeyEvent::Kind::kHost:
      return "host key " + std::to_string(static_cast<int>(event.host));
    case KeyEvent::Kind::kBreak:
      return "break " + std::to_string(event.stroke.ascii) + "/" +
             std::to_string(event.stroke.scan);
    case KeyEvent::Kind::kKeystroke:
      break;
  }
  return "key " + std::to_string(event.stroke.ascii) + "/" + std::to_string(event.stroke.scan);
}

inline std::string Show(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const KeyEvent& event : events) text += (text.empty() ? "" : ", ") + Show(event);
  return "[" + text + "]";
}

}  // namespace keyboard_test
