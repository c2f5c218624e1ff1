// One keystroke as the PC BIOS keyboard read (int 16h, function 00h) reports it.
#pragma once

#include <cstdint>

namespace platform {

struct Keystroke {
  uint8_t ascii = 0;  // 0 for an extended key: ReadKey then returns the scan code
  uint8_t scan = 0;
};

// What a key press delivers to the program's keyboard buffer.
struct KeyEvent {
  enum class Kind : uint8_t {
    kNothing,    // keys only the enhanced read reports (F11, F12, ...): nothing enters
    kKeystroke,  // an ordinary or extended keystroke
    kBreak,      // Ctrl+Break: the character 3 enters and the break flag is raised
  };
  Kind kind = Kind::kNothing;
  Keystroke stroke;
};

inline bool operator==(Keystroke a, Keystroke b) {
  return a.ascii == b.ascii && a.scan == b.scan;
}

}  // namespace platform
