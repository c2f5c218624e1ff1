#include "platform/keyboard/term_keys.h"

#include <termkey.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/keyboard/host_keys.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {
namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscWaitMs = 50;
constexpr uint8_t kEscByte = 0x1B;
// Key sequences are short; a longer one is no key.
constexpr size_t kLongestSequence = 32;
constexpr size_t kMostArguments = 8;
constexpr size_t kLongestArgument = 7;  // digits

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
  return KeyPressEvent(kKeys[index % 12], Combine(mods, kGroups[index / 12]));
}

KeyEvent SymKey(int sym, KeyMods mods) {
  constexpr bool kDigits = true;  // an application keypad sends its keys as digits
  if (sym < 0 || sym >= TERMKEY_N_SYMS) return {};
  switch (static_cast<TermKeySym>(sym)) {
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL:
      return BiosKeyEvent(PcKey::kBackspace, mods);
    case TERMKEY_SYM_TAB:
      return BiosKeyEvent(PcKey::kTab, mods);
    case TERMKEY_SYM_ENTER:
      return KeyPressEvent(PcKey::kEnter, mods);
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

// libtermkey 0.22 can fill in a key from arguments a malformed sequence lacks (ESC [;u), so
// its enum fields are read as plain numbers and checked.
struct RawKey {
  int type;
  int sym;
  long codepoint;
  int number;
  int modifiers;
};

RawKey Unpack(const TermKeyKey& key) {
  RawKey raw;
  std::memcpy(&raw.type, &key.type, sizeof raw.type);
  std::memcpy(&raw.sym, &key.code.sym, sizeof raw.sym);
  raw.codepoint = key.code.codepoint;
  raw.number = key.code.number;
  raw.modifiers = key.modifiers;
  return raw;
}

KeyEvent Translate(const RawKey& key) {
  const KeyMods mods = ModsOf(key.modifiers);
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return CharKey(key.codepoint, mods);
    case TERMKEY_TYPE_FUNCTION:
      return FunctionKey(key.number, mods);
    case TERMKEY_TYPE_KEYSYM:
      return SymKey(key.sym, mods);
    default:
      return {};  // mouse, reports, DCS/OSC strings, unknown CSI
  }
}

// Whether libtermkey 0.22 reads this whole ESC [ ... sequence without harm. It keeps 16 arguments
// on its stack unchecked, and makes a key of arguments that are not there (ESC [u, ESC [27~), which
// can crash it. Key sequences have a few plain numbers only.
bool ReadsSafely(std::string_view sequence) {
  const std::string_view params = sequence.substr(2, sequence.size() - 3);
  const char final_byte = sequence.back();
  std::string_view fields[kMostArguments];
  size_t count = 0;
  size_t start = 0;
  for (size_t i = 0; i <= params.size(); ++i) {
    if (i < params.size() && params[i] >= '0' && params[i] <= '9') continue;
    if (i < params.size() && params[i] != ';') return false;
    if (count == kMostArguments || i - start > kLongestArgument) return false;
    fields[count++] = params.substr(start, i - start);
    start = i + 1;
  }
  if (final_byte == 'u') return !fields[0].empty();
  if (final_byte == '~' && fields[0] == "27") return count >= 3 && !fields[2].empty();
  return true;
}

// libtermkey takes what fits in its buffer; it answers (size_t)-1 when nothing does.
size_t PushSome(TermKey* tk, const char* data, size_t n) {
  const size_t pushed = termkey_push_bytes(tk, data, n);
  return pushed == static_cast<size_t>(-1) ? 0 : pushed;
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
  std::string pass;
  for (size_t i = 0; i < n; ++i) {
    if (data[i] < 0x80) {
      Frame(data[i], pass);
      continue;
    }
    // libtermkey reads 0x80..0x9F as C1 controls (0x9B as CSI, 0x8F as SS3), which would eat the
    // continuation bytes of UTF-8; such bytes go round it, and no sequence goes on across them.
    Pass(pass);
    pass.clear();
    EndSequence();
    ready_.push_back(Raw(data[i]));
  }
  Pass(pass);
}

// libtermkey is given control sequences (ESC [ ... final) only whole, and none with intermediate
// bytes (0x20..0x2F): no key is sent so, and libtermkey 0.22 crashes on some of them. A control
// character cuts an unfinished sequence short, so that Ctrl+C or Enter is never lost in one.
void TermKeyDecoder::Frame(uint8_t byte, std::string& pass) {
  const auto c = static_cast<char>(byte);
  const bool control = byte < 0x20 || byte == 0x7F;
  const bool final_byte = byte >= 0x40 && byte <= 0x7E;
  if (skipping_) {
    if (!control) {
      skipping_ = !final_byte;
      return;
    }
    skipping_ = false;
  }
  if (held_.empty()) {
    (byte == kEscByte ? held_ : pass).push_back(c);
    return;
  }
  if (held_.size() == 1) {  // an Esc
    if (c == '[') {
      held_.push_back(c);
      return;
    }
    pass += held_;
    held_.clear();
    Frame(byte, pass);
    return;
  }
  if (control) {
    DropHeld(pass);
    Frame(byte, pass);
    return;
  }
  if ((byte >= 0x20 && byte <= 0x2F) || held_.size() >= kLongestSequence) {
    DropHeld(pass);
    skipping_ = !final_byte;
    return;
  }
  held_.push_back(c);
  if (!final_byte) return;
  if (ReadsSafely(held_)) {
    pass += held_;
    held_.clear();
  } else {
    DropHeld(pass);
  }
}

// What libtermkey holds is over as well: an Esc before the dropped sequence (ESC ESC [ ...) must
// not join the bytes after it.
void TermKeyDecoder::DropHeld(std::string& pass) {
  held_.clear();
  Pass(pass);
  pass.clear();
  Drain(true);
}

// The bytes so far are all there is: a held Esc is Esc, an unfinished sequence is dropped.
void TermKeyDecoder::EndSequence() {
  skipping_ = false;
  if (held_.size() == 1) Pass(held_);
  held_.clear();
  Drain(true);
}

void TermKeyDecoder::Pass(const std::string& bytes) {
  const char* data = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    size_t pushed = PushSome(tk_, data, n);
    if (pushed == 0) {
      // The buffer is full of one unfinished string (DCS, OSC): it is over.
      Drain(true);
      pushed = PushSome(tk_, data, n);
      if (pushed == 0) return;
    }
    data += pushed;
    n -= pushed;
    Drain(false);
  }
}

void TermKeyDecoder::Drain(bool force) {
  TermKeyKey key;
  for (;;) {
    // What libtermkey leaves unset then reads as unknown (-1) and is dropped.
    std::memset(&key, 0xFF, sizeof key);
    if ((force ? termkey_getkey_force(tk_, &key) : termkey_getkey(tk_, &key)) != TERMKEY_RES_KEY) {
      break;
    }
    const RawKey raw = Unpack(key);
    // Esc pressed twice in quick succession reads as Alt+Esc, which the BIOS would swallow.
    if (raw.type == TERMKEY_TYPE_KEYSYM && raw.sym == TERMKEY_SYM_ESCAPE &&
        raw.modifiers == TERMKEY_KEYMOD_ALT) {
      ready_.insert(ready_.end(), 2, BiosKeyEvent(PcKey::kEsc, {}));
      continue;
    }
    const KeyEvent event = Translate(raw);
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
  const bool holding = !held_.empty() || skipping_ ||
                       termkey_get_buffer_remaining(tk_) < termkey_get_buffer_size(tk_);
  return holding ? termkey_get_waittime(tk_) : 0;
}

std::optional<KeyEvent> TermKeyDecoder::Flush() {
  EndSequence();
  return Next();
}

}  // namespace platform
