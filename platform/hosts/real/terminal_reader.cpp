#include "platform/hosts/real/terminal_reader.h"

#include <utility>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/signal_endings.h"
#include "platform/hosts/real/terminal.h"
#include "platform/keyboard/host_keys.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {

TerminalReader::TerminalReader(const char* term, Deliver deliver, ByteSource read, Clock now)
    : decoder_(term),
      deliver_(std::move(deliver)),
      read_(read ? read : TerminalReadAvailable),
      now_(now ? now : NowNs) {}

bool TerminalReader::KeysHeld() const {
  return TypingAhead() || decoder_.HasKeys() ||
         (read_ == TerminalReadAvailable && TerminalHoldsKeys());
}

void TerminalReader::TypeAhead(std::string_view line) {
  Type(line);
  typed_ahead_.push_back(BiosKeyEvent(PcKey::kEnter, {}));
}

void TerminalReader::Type(std::string_view text) {
  for (char c : text) typed_ahead_.push_back(TypedByteEvent(static_cast<uint8_t>(c)));
}

namespace {

// The second bytes, after 0xC3, of the UTF-8 of x, b, n, m (and X, B, N, M) with the eighth bit
// set: the program's Alt commands as an 8-bit meta key sends them.
bool IsAltCommandLetter(uint8_t second) {
  for (char letter : {'x', 'b', 'n', 'm', 'X', 'B', 'N', 'M'}) {
    const auto eighth = static_cast<uint8_t>(0x80 | letter);
    if (second == (0x80 | (eighth & 0x3F))) return true;
  }
  return false;
}

}  // namespace

void TerminalReader::NoteAltAsLetter(const TermPress& press) {
  const bool byte = !press.key && press.byte != 0;
  if (byte && after_lead_ && IsAltCommandLetter(press.byte)) alt_as_letter_ = true;
  after_lead_ = byte && press.byte == 0xC3;
}

bool TerminalReader::TakeAltAsLetter() {
  return std::exchange(alt_as_letter_, false);
}

void TerminalReader::Read() {
  // The terminal's Ctrl+C arrives as SIGINT; it is the break, as Ctrl+Break in the window is.
  if (TakeSignalledBreak()) PushKeyEvent(BiosKeyEvent(PcKey::kPause, {.ctrl = true}));
  while (!typed_ahead_.empty() && KeyBufferHasRoom()) {
    PushKeyEvent(typed_ahead_.front());
    typed_ahead_.pop_front();
  }
  if (!typed_ahead_.empty()) return;  // the terminal's keys come after
  // Everything that has arrived, not a piece a call: a burst of host keys (a held key's repeat,
  // a paste) must not keep the keys behind it waiting for calls to come. The terminal is read
  // only once what was decoded is handed on, so what the keyboard buffer has no room for stays
  // with the terminal, bar the rest of one read.
  for (bool more = true;;) {
    while (KeyBufferHasRoom()) {
      auto press = decoder_.Next();
      if (!press) break;
      NoteAltAsLetter(*press);
      deliver_(KeyPressEvent(*press));
    }
    if (!more || !KeyBufferHasRoom() || decoder_.HasKeys()) break;
    unsigned char bytes[256];
    const int n = read_(bytes, sizeof bytes);
    more = n == static_cast<int>(sizeof bytes);
    if (n <= 0) break;
    decoder_.Feed(bytes, static_cast<size_t>(n));
    esc_deadline_ns_ = 0;
  }
  // A lone Esc is Esc once no more of a sequence follows within a short wait.
  if (int wait = decoder_.WaitMs(); wait > 0 && KeyBufferHasRoom()) {
    int64_t now = now_();
    if (esc_deadline_ns_ == 0) esc_deadline_ns_ = now + wait * kMs;
    if (now >= esc_deadline_ns_) {
      esc_deadline_ns_ = 0;
      if (auto press = decoder_.Flush()) deliver_(KeyPressEvent(*press));
    }
  }
}

}  // namespace platform
