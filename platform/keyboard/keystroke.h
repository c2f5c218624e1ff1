// One keystroke as the PC BIOS keyboard read (int 16h, function 00h) reports it.
#pragma once

#include <cstdint>

namespace platform {

struct Keystroke {
  uint8_t ascii = 0;  // 0 for an extended key: ReadKey then returns the scan code
  uint8_t scan = 0;
};

// The keys a host keeps for itself: they deliver nothing on a PC keyboard (host_keys.h).
enum class HostKey : uint8_t {
  kNone,
  kFullScreen,   // F11, Alt+Enter
  kSlower,       // Ctrl+F11: the pace one step down
  kFaster,       // Ctrl+F12: the pace one step up
  kSound,        // F12: sound on or off
  kStrip,        // Shift+F11: the status strip under the picture shown or hidden
  kSavePicture,  // Shift+F12: the picture as shown saved as a PNG file
  kSeekBack,     // Alt+F11: 5 s back in the file
  kSeekForward,  // Alt+F12: 5 s on in the file
};

// What a key press delivers to the program's keyboard buffer, or to the host.
struct KeyEvent {
  enum class Kind : uint8_t {
    kNothing,    // keys only the enhanced read reports (F11, F12, ...): nothing enters
    kKeystroke,  // an ordinary or extended keystroke
    kBreak,      // Ctrl+Break: the character 3 enters and the break flag is raised
    kHost,       // a host key (`host`): the host acts on it; nothing enters
  };
  Kind kind = Kind::kNothing;
  Keystroke stroke;
  HostKey host = HostKey::kNone;
};

inline bool operator==(Keystroke a, Keystroke b) {
  return a.ascii == b.ascii && a.scan == b.scan;
}

}  // namespace platform
