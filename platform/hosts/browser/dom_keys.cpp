#include "platform/hosts/browser/dom_keys.h"

#include <cctype>

#include "platform/keyboard/host_keys.h"

namespace platform {
namespace {

struct Position {
  std::string_view code;
  PcKey key;
};

// KeyboardEvent.code names USB key positions; the PC keyboard's are the same places.
constexpr Position kPositions[] = {
    {"Escape", PcKey::kEsc},
    {"F1", PcKey::kF1},
    {"F2", PcKey::kF2},
    {"F3", PcKey::kF3},
    {"F4", PcKey::kF4},
    {"F5", PcKey::kF5},
    {"F6", PcKey::kF6},
    {"F7", PcKey::kF7},
    {"F8", PcKey::kF8},
    {"F9", PcKey::kF9},
    {"F10", PcKey::kF10},
    {"F11", PcKey::kF11},
    {"F12", PcKey::kF12},
    {"PrintScreen", PcKey::kPrintScreen},
    {"ScrollLock", PcKey::kScrollLock},
    {"Pause", PcKey::kPause},
    {"Backquote", PcKey::kBackquote},
    {"Digit1", PcKey::kDigit1},
    {"Digit2", PcKey::kDigit2},
    {"Digit3", PcKey::kDigit3},
    {"Digit4", PcKey::kDigit4},
    {"Digit5", PcKey::kDigit5},
    {"Digit6", PcKey::kDigit6},
    {"Digit7", PcKey::kDigit7},
    {"Digit8", PcKey::kDigit8},
    {"Digit9", PcKey::kDigit9},
    {"Digit0", PcKey::kDigit0},
    {"Minus", PcKey::kMinus},
    {"Equal", PcKey::kEquals},
    {"Backspace", PcKey::kBackspace},
    {"Tab", PcKey::kTab},
    {"KeyQ", PcKey::kQ},
    {"KeyW", PcKey::kW},
    {"KeyE", PcKey::kE},
    {"KeyR", PcKey::kR},
    {"KeyT", PcKey::kT},
    {"KeyY", PcKey::kY},
    {"KeyU", PcKey::kU},
    {"KeyI", PcKey::kI},
    {"KeyO", PcKey::kO},
    {"KeyP", PcKey::kP},
    {"BracketLeft", PcKey::kLeftBracket},
    {"BracketRight", PcKey::kRightBracket},
    {"Backslash", PcKey::kBackslash},
    {"CapsLock", PcKey::kCapsLock},
    {"KeyA", PcKey::kA},
    {"KeyS", PcKey::kS},
    {"KeyD", PcKey::kD},
    {"KeyF", PcKey::kF},
    {"KeyG", PcKey::kG},
    {"KeyH", PcKey::kH},
    {"KeyJ", PcKey::kJ},
    {"KeyK", PcKey::kK},
    {"KeyL", PcKey::kL},
    {"Semicolon", PcKey::kSemicolon},
    {"Quote", PcKey::kQuote},
    {"Enter", PcKey::kEnter},
    {"ShiftLeft", PcKey::kLeftShift},
    {"IntlBackslash", PcKey::kNonUsBackslash},
    {"KeyZ", PcKey::kZ},
    {"KeyX", PcKey::kX},
    {"KeyC", PcKey::kC},
    {"KeyV", PcKey::kV},
    {"KeyB", PcKey::kB},
    {"KeyN", PcKey::kN},
    {"KeyM", PcKey::kM},
    {"Comma", PcKey::kComma},
    {"Period", PcKey::kPeriod},
    {"Slash", PcKey::kSlash},
    {"ShiftRight", PcKey::kRightShift},
    {"ControlLeft", PcKey::kLeftCtrl},
    {"AltLeft", PcKey::kLeftAlt},
    {"Space", PcKey::kSpace},
    {"AltRight", PcKey::kRightAlt},
    {"ControlRight", PcKey::kRightCtrl},
    {"Insert", PcKey::kInsert},
    {"Home", PcKey::kHome},
    {"PageUp", PcKey::kPageUp},
    {"Delete", PcKey::kDelete},
    {"End", PcKey::kEnd},
    {"PageDown", PcKey::kPageDown},
    {"ArrowUp", PcKey::kUp},
    {"ArrowLeft", PcKey::kLeft},
    {"ArrowDown", PcKey::kDown},
    {"ArrowRight", PcKey::kRight},
    {"NumLock", PcKey::kNumLock},
    {"NumpadDivide", PcKey::kKpDivide},
    {"NumpadMultiply", PcKey::kKpMultiply},
    {"NumpadSubtract", PcKey::kKpMinus},
    {"Numpad7", PcKey::kKp7},
    {"Numpad8", PcKey::kKp8},
    {"Numpad9", PcKey::kKp9},
    {"NumpadAdd", PcKey::kKpPlus},
    {"Numpad4", PcKey::kKp4},
    {"Numpad5", PcKey::kKp5},
    {"Numpad6", PcKey::kKp6},
    {"Numpad1", PcKey::kKp1},
    {"Numpad2", PcKey::kKp2},
    {"Numpad3", PcKey::kKp3},
    {"NumpadEnter", PcKey::kKpEnter},
    {"Numpad0", PcKey::kKp0},
    {"NumpadDecimal", PcKey::kKpPeriod},
};

}  // namespace

std::optional<PcKey> DomKeyAt(std::string_view code) {
  for (const Position& p : kPositions) {
    if (p.code == code) return p.key;
  }
  return std::nullopt;  // OS keys, media keys, keys of other keyboards
}

KeyEvent DomKeyEvent(std::string_view code, std::string_view key, KeyMods mods, bool num_lock) {
  const auto position = DomKeyAt(code);
  if (!position) return {};
  // The host's own keys come first, as in the window; none of them is a letter.
  if (HostKeyOf(*position, mods) != HostKey::kNone) return KeyPressEvent(*position, mods);
  char letter = 0;
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  }
  return LayoutKeyEvent(*position, letter, mods, num_lock);
}

}  // namespace platform
