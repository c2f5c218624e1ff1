// The framing around libtermkey. Bytes reach libtermkey only in pieces it reads without harm,
// control sequences whole, and a whole sequence the terminal family sends for a key libtermkey
// reads wrong is read from the family's table instead (term_key_tables.cpp).
#include "platform/hosts/real/keys/term_keys.h"

#include <termkey.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace platform {
namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscWaitMs = 50;
constexpr uint8_t kEscByte = 0x1B;
// Key sequences are short; a longer one is no key.
constexpr size_t kLongestSequence = 32;
constexpr size_t kMostArguments = 8;
constexpr size_t kLongestArgument = 7;  // digits
// The keys sent as ESC O with a modifier: F1..F4, the arrows, Home, End, keypad 5.
constexpr char kSs3ModifiedFinals[] = "PQRSABCDHFE";

LibtermkeyKey Unpack(const TermKeyKey& key) {
  LibtermkeyKey raw;
  std::memcpy(&raw.type, &key.type, sizeof raw.type);
  std::memcpy(&raw.sym, &key.code.sym, sizeof raw.sym);
  raw.codepoint = key.code.codepoint;
  raw.number = key.code.number;
  raw.modifiers = key.modifiers;
  return raw;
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
  if (final_byte == '$') return false;  // rxvt's Shift mark, an intermediate byte to libtermkey
  if (final_byte == 'u') return !fields[0].empty();
  if (final_byte == '~' && fields[0] == "27") return count >= 3 && !fields[2].empty();
  return true;
}

// libtermkey takes what fits in its buffer; it answers (size_t)-1 when nothing does.
size_t PushSome(TermKey* tk, const char* data, size_t n) {
  const size_t pushed = termkey_push_bytes(tk, data, n);
  return pushed == static_cast<size_t>(-1) ? 0 : pushed;
}

// rxvt ends a key's number with $ for Shift (ESC [23$), a byte that stands between the arguments
// and the final byte elsewhere: after a lone number it ends the sequence.
bool EndsNumberedKey(std::string_view held, uint8_t byte) {
  if (byte != '$' || held.size() < 3) return false;
  for (char c : held.substr(2)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

TermKeyDecoder::TermKeyDecoder(const char* term) {
  // RAW: no UTF-8 decoding inside libtermkey; bytes 0x80 and up never reach it anyway.
  const int flags = TERMKEY_FLAG_RAW | TERMKEY_FLAG_NOTERMIOS;
  family_ = FamilyOf(term ? term : "");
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
    TermPress raw;
    raw.byte = data[i];
    ready_.push_back(raw);
  }
  Pass(pass);
}

// libtermkey is given control sequences (ESC [ ... final, ESC O x) only whole, and none with
// intermediate bytes (0x20..0x2F): no key is sent so, and libtermkey 0.22 crashes on some of them.
// A control character cuts an unfinished sequence short, so that Ctrl+C or Enter is never lost in
// one. An Esc just before a sequence is held with it, for the family's table to read as Alt.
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
    if (c == '[' || c == 'O') {
      held_.push_back(c);
      return;
    }
    if (byte == kEscByte) {
      if (esc_before_) pass.push_back(c);  // a third Esc: the first of them is over
      esc_before_ = true;
      return;
    }
    PassHeld(pass);
    Frame(byte, pass);
    return;
  }
  if (held_[1] == 'O') {
    FrameSs3(byte, pass);
    return;
  }
  if (control) {
    DropHeld(pass);
    Frame(byte, pass);
    return;
  }
  if (EndsNumberedKey(held_, byte)) {
    held_.push_back(c);
    Complete(pass);
    return;
  }
  if ((byte >= 0x20 && byte <= 0x2F) || held_.size() >= kLongestSequence) {
    DropHeld(pass);
    skipping_ = !final_byte;
    return;
  }
  held_.push_back(c);
  if (final_byte) Complete(pass);
}

// SS3: ESC O and a final byte, or parameters first (Konsole, and xterm with modifyFunctionKeys
// 0, send Shift+F1 as ESC O 2 P). A sequence with parameters is read whole, and is a key only as
// the same key's ESC [ 1 ; mod form would be; any other is dropped, its bytes given to no key.
void TermKeyDecoder::FrameSs3(uint8_t byte, std::string& pass) {
  const auto c = static_cast<char>(byte);
  const bool plain = held_.size() == 2;
  if (byte < 0x20 || byte == 0x7F) {  // cut short: ESC O alone is Alt+O
    if (plain) {
      PassHeld(pass);
    } else {
      DropHeld(pass);
    }
    Frame(byte, pass);
    return;
  }
  if (byte < 0x40) {  // a parameter or an intermediate byte
    if (held_.size() >= kLongestSequence) {
      DropHeld(pass);
      skipping_ = true;
      return;
    }
    held_.push_back(c);
    return;
  }
  held_.push_back(c);
  if (plain) {
    Complete(pass);
    return;
  }
  // The one parameter is the modifier, as in ESC [ 1 ; mod: 2 (Shift) to 16 (Meta and all).
  const std::string_view mod(held_.data() + 2, held_.size() - 3);
  const bool modifier = (mod.size() == 1 && mod[0] >= '2' && mod[0] <= '9') ||
                        (mod.size() == 2 && mod[0] == '1' && mod[1] >= '0' && mod[1] <= '6');
  if (!modifier || std::string_view(kSs3ModifiedFinals).find(c) == std::string_view::npos) {
    DropHeld(pass);
    return;
  }
  held_ = std::string("\x1b[1;") + std::string(mod) + c;
  Complete(pass);
}

// held_ is a whole sequence.
void TermKeyDecoder::Complete(std::string& pass) {
  if (auto press = PressOfSequence(family_, held_)) {
    press->mods.alt = press->mods.alt || esc_before_;
    held_.clear();
    esc_before_ = false;
    Pass(pass);
    pass.clear();
    Drain(true);  // what libtermkey holds came first and is over
    ready_.push_back(*press);
    return;
  }
  if (held_[1] == 'O' || ReadsSafely(held_)) {
    PassHeld(pass);
  } else {
    DropHeld(pass);
  }
}

void TermKeyDecoder::PassHeld(std::string& pass) {
  if (esc_before_) pass.push_back(static_cast<char>(kEscByte));
  pass += held_;
  held_.clear();
  esc_before_ = false;
}

// What libtermkey holds is over as well: an Esc before the dropped sequence (ESC ESC [ ...) must
// not join the bytes after it.
void TermKeyDecoder::DropHeld(std::string& pass) {
  if (esc_before_) pass.push_back(static_cast<char>(kEscByte));
  esc_before_ = false;
  held_.clear();
  Pass(pass);
  pass.clear();
  Drain(true);
}

// The bytes so far are all there is: a held Esc is Esc (ESC O: Alt+O), an unfinished sequence is
// dropped.
void TermKeyDecoder::EndSequence() {
  skipping_ = false;
  std::string pass;
  if (held_.size() == 1 || (held_.size() == 2 && held_[1] == 'O')) {
    PassHeld(pass);
    Pass(pass);
    Drain(true);
  } else {
    DropHeld(pass);
  }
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
    const LibtermkeyKey raw = Unpack(key);
    // Esc pressed twice in quick succession reads as Alt+Esc, which the BIOS would swallow.
    if (raw.type == TERMKEY_TYPE_KEYSYM && raw.sym == TERMKEY_SYM_ESCAPE &&
        raw.modifiers == TERMKEY_KEYMOD_ALT) {
      TermPress esc;
      esc.key = PcKey::kEsc;
      ready_.insert(ready_.end(), 2, esc);
      continue;
    }
    if (auto press = PressOf(raw)) ready_.push_back(*press);
  }
}

std::optional<TermPress> TermKeyDecoder::Next() {
  if (ready_.empty()) return std::nullopt;
  TermPress press = ready_.front();
  ready_.pop_front();
  return press;
}

int TermKeyDecoder::WaitMs() const {
  const bool holding = !held_.empty() || skipping_ ||
                       termkey_get_buffer_remaining(tk_) < termkey_get_buffer_size(tk_);
  return holding ? termkey_get_waittime(tk_) : 0;
}

std::optional<TermPress> TermKeyDecoder::Flush() {
  EndSequence();
  return Next();
}

}  // namespace platform
