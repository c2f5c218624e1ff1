#include "platform/keyboard/term_keys.h"

#include <termkey.h>

#include <stdexcept>

#include "platform/keyboard/pc_keyboard.h"

namespace platform {
namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscWaitMs = 50;

KeyMods ModsOf(int modifiers) {
  return {.shift = (modifiers & TERMKEY_KEYMOD_SHIFT) != 0,
          .ctrl = (modifiers & TERMKEY_KEYMOD_CTRL) != 0,
          .alt = (modifiers & TERMKEY_KEYMOD_ALT) != 0};
}

KeyMods Combine(KeyMods a, KeyMods b) {
  return {.shift = a.shift || b.shift, .ctrl = a.ctrl || b.ctrl, .alt = a.alt || b.alt};
}

KeyEvent Raw(uint8_t byte) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kKeystroke;
  event.stroke = {byte, 0};
  return event;
}

// Terminfo describes the modified function keys of xterm and the Linux console as kf13..kf63,
// twelve to a group, and libtermkey hands them on as plain F13..F63.
KeyEvent FunctionKey(int number, KeyMods mods) {
  constexpr PcKey kKeys[] = {PcKey::kF1, PcKey::kF2,  PcKey::kF3,  PcKey::kF4,
                             PcKey::kF5, PcKey::kF6,  PcKey::kF7,  PcKey::kF8,
                             PcKey::kF9, PcKey::kF10, PcKey::kF11, PcKey::kF12};
  constexpr KeyMods kGroups[] = {
      {},
      {.shift = true},
      {.ctrl = true},
      {.shift = true, .ctrl = true},
      {.alt = true},
      {.shift = true, .alt = true},
  };
  if (number < 1 || number > 63) return {};
  const int index = number - 1;
  return BiosKeyEvent(kKeys[index % 12], Combine(mods, kGroups[index / 12]));
}

KeyEvent SymKey(TermKeySym sym, KeyMods mods) {
  constexpr bool kDigits = true;  // an application keypad sends its keys as digits
  switch (sym) {
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL:
      return BiosKeyEvent(PcKey::kBackspace, mods);
    case TERMKEY_SYM_TAB:
      return BiosKeyEvent(PcKey::kTab, mods);
    case TERMKEY_SYM_ENTER:
      return BiosKeyEvent(PcKey::kEnter, mods);
    case TERMKEY_SYM_ESCAPE:
      return BiosKeyEvent(PcKey::kEsc, mods);
    case TERMKEY_SYM_SPACE:
      return BiosKeyEvent(PcKey::kSpace, mods);
    case TERMKEY_SYM_UP:
      return BiosKeyEvent(PcKey::kUp, mods);
    case TERMKEY_SYM_DOWN:
      return BiosKeyEvent(PcKey::kDown, mods);
    case TERMKEY_SYM_LEFT:
      return BiosKeyEvent(PcKey::kLeft, mods);
    case TERMKEY_SYM_RIGHT:
      return BiosKeyEvent(PcKey::kRight, mods);
    case TERMKEY_SYM_HOME:
    case TERMKEY_SYM_FIND:  // ESC [1~: Home on the Linux console and tmux
      return BiosKeyEvent(PcKey::kHome, mods);
    case TERMKEY_SYM_END:
    case TERMKEY_SYM_SELECT:  // ESC [4~: End there
      return BiosKeyEvent(PcKey::kEnd, mods);
    case TERMKEY_SYM_PAGEUP:
      return BiosKeyEvent(PcKey::kPageUp, mods);
    case TERMKEY_SYM_PAGEDOWN:
      return BiosKeyEvent(PcKey::kPageDown, mods);
    case TERMKEY_SYM_INSERT:
      return BiosKeyEvent(PcKey::kInsert, mods);
    case TERMKEY_SYM_DELETE:
      return BiosKeyEvent(PcKey::kDelete, mods);
    case TERMKEY_SYM_BEGIN:  // keypad 5 without Num Lock
      return BiosKeyEvent(PcKey::kKp5, mods);
    case TERMKEY_SYM_KP0:
      return BiosKeyEvent(PcKey::kKp0, mods, kDigits);
    case TERMKEY_SYM_KP1:
      return BiosKeyEvent(PcKey::kKp1, mods, kDigits);
    case TERMKEY_SYM_KP2:
      return BiosKeyEvent(PcKey::kKp2, mods, kDigits);
    case TERMKEY_SYM_KP3:
      return BiosKeyEvent(PcKey::kKp3, mods, kDigits);
    case TERMKEY_SYM_KP4:
      return BiosKeyEvent(PcKey::kKp4, mods, kDigits);
    case TERMKEY_SYM_KP5:
      return BiosKeyEvent(PcKey::kKp5, mods, kDigits);
    case TERMKEY_SYM_KP6:
      return BiosKeyEvent(PcKey::kKp6, mods, kDigits);
    case TERMKEY_SYM_KP7:
      return BiosKeyEvent(PcKey::kKp7, mods, kDigits);
    case TERMKEY_SYM_KP8:
      return BiosKeyEvent(PcKey::kKp8, mods, kDigits);
    case TERMKEY_SYM_KP9:
      return BiosKeyEvent(PcKey::kKp9, mods, kDigits);
    case TERMKEY_SYM_KPPERIOD:
      return BiosKeyEvent(PcKey::kKpPeriod, mods, kDigits);
    case TERMKEY_SYM_KPENTER:
      return BiosKeyEvent(PcKey::kKpEnter, mods);
    case TERMKEY_SYM_KPPLUS:
      return BiosKeyEvent(PcKey::kKpPlus, mods);
    case TERMKEY_SYM_KPMINUS:
      return BiosKeyEvent(PcKey::kKpMinus, mods);
    case TERMKEY_SYM_KPMULT:
      return BiosKeyEvent(PcKey::kKpMultiply, mods);
    case TERMKEY_SYM_KPDIV:
      return BiosKeyEvent(PcKey::kKpDivide, mods);
    default:
      return {};  // keys the PC keyboard lacks (Help, Undo, keypad = and , ...)
  }
}

KeyEvent CharKey(long codepoint, KeyMods mods) {
  if (codepoint < 0 || codepoint > 0x7F) return {};
  if (codepoint == 0x7F) return BiosKeyEvent(PcKey::kBackspace, mods);
  if (codepoint < 0x20) {  // a control character reported as itself
    codepoint |= 0x40;
    mods.ctrl = true;
  }
  if (mods.ctrl && codepoint == ' ') codepoint = '@';  // NUL is Ctrl+2 (Ctrl+@)
  const auto typed = UsKeyForChar(static_cast<char>(codepoint));
  if (!typed) return {};
  // ^H is what most terminals send for Backspace.
  if (typed->key == PcKey::kH && mods.ctrl && !mods.alt) return BiosKeyEvent(PcKey::kBackspace, {});
  // ^C stands in for Ctrl+Break.
  if (typed->key == PcKey::kC && mods.ctrl && !mods.alt) {
    return BiosKeyEvent(PcKey::kPause, {.ctrl = true});
  }
  mods.shift = mods.shift || typed->shift;
  return BiosKeyEvent(typed->key, mods);
}

KeyEvent Translate(const TermKeyKey& key) {
  const KeyMods mods = ModsOf(key.modifiers);
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return CharKey(key.code.codepoint, mods);
    case TERMKEY_TYPE_FUNCTION:
      return FunctionKey(key.code.number, mods);
    case TERMKEY_TYPE_KEYSYM:
      return SymKey(key.code.sym, mods);
    default:
      return {};  // mouse, reports, DCS/OSC strings, unknown CSI
  }
}

}  // namespace

TermKeyDecoder::TermKeyDecoder(const char* term) {
  // RAW: no UTF-8 decoding inside libtermkey; bytes 0x80 and up never reach it anyway.
  const int flags = TERMKEY_FLAG_RAW | TERMKEY_FLAG_NOTERMIOS;
  tk_ = termkey_new_abstract(term ? term : "", flags);
  if (!tk_) tk_ = termkey_new_abstract("", flags);  // the CSI driver alone, without terminfo
  if (!tk_) throw std::runtime_error("libtermkey could not start");
  termkey_set_waittime(tk_, kEscWaitMs);
}

TermKeyDecoder::~TermKeyDecoder() {
  termkey_destroy(tk_);
}

void TermKeyDecoder::Feed(const uint8_t* data, size_t n) {
  // libtermkey reads 0x80..0x9F as C1 controls (0x9B as CSI, 0x8F as SS3), which would eat the
  // continuation bytes of UTF-8; such bytes go round it.
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    if (data[i] < 0x80) continue;
    Pass(data + start, i - start);
    Drain(true);  // no sequence goes on across a high byte
    ready_.push_back(Raw(data[i]));
    start = i + 1;
  }
  Pass(data + start, n - start);
}

void TermKeyDecoder::Pass(const uint8_t* data, size_t n) {
  while (n > 0) {
    size_t pushed = termkey_push_bytes(tk_, reinterpret_cast<const char*>(data), n);
    if (pushed == 0) {
      // The buffer is full of one unfinished sequence: it is over.
      Drain(true);
      pushed = termkey_push_bytes(tk_, reinterpret_cast<const char*>(data), n);
      if (pushed == 0) return;
    }
    data += pushed;
    n -= pushed;
    Drain(false);
  }
}

void TermKeyDecoder::Drain(bool force) {
  TermKeyKey key;
  while ((force ? termkey_getkey_force(tk_, &key) : termkey_getkey(tk_, &key)) == TERMKEY_RES_KEY) {
    // Esc pressed twice in quick succession reads as Alt+Esc, which the BIOS would swallow.
    if (key.type == TERMKEY_TYPE_KEYSYM && key.code.sym == TERMKEY_SYM_ESCAPE &&
        key.modifiers == TERMKEY_KEYMOD_ALT) {
      ready_.insert(ready_.end(), 2, BiosKeyEvent(PcKey::kEsc, {}));
      continue;
    }
    const KeyEvent event = Translate(key);
    if (event.kind != KeyEvent::Kind::kNothing) ready_.push_back(event);
  }
}

std::optional<KeyEvent> TermKeyDecoder::Next() {
  if (ready_.empty()) return std::nullopt;
  KeyEvent event = ready_.front();
  ready_.pop_front();
  return event;
}

int TermKeyDecoder::WaitMs() const {
  const bool holding = termkey_get_buffer_remaining(tk_) < termkey_get_buffer_size(tk_);
  return holding ? termkey_get_waittime(tk_) : 0;
}

std::optional<KeyEvent> TermKeyDecoder::Flush() {
  Drain(true);
  return Next();
}

}  // namespace platform
