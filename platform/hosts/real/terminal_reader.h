// The real host's keys from the terminal: names typed ahead for the user first, then the bytes
// the terminal sends, decoded, each press handed on as it comes, all only while the keyboard
// buffer has room. The terminal's Ctrl+C (SIGINT) is the break.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/hosts/real/keys/term_keys.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

class TerminalReader {
 public:
  // Reads what has arrived without waiting; returns the byte count.
  using ByteSource = int (*)(unsigned char* buffer, int size);
  using Clock = int64_t (*)();
  using Deliver = std::function<void(const KeyEvent&)>;

  // term: the TERM name. By default the bytes come from the controlling terminal, the time
  // from the host's clock.
  TerminalReader(const char* term, Deliver deliver, ByteSource read = nullptr, Clock now = nullptr);

  // Types `line` and Enter for the user, ahead of anything typed in the terminal.
  void TypeAhead(std::string_view line);
  // The same without the Enter (a name dropped at the prompt, for the user to confirm).
  void Type(std::string_view text);
  bool TypingAhead() const { return !typed_ahead_.empty(); }
  // Whether keys already taken from the terminal (or typed ahead) wait for room in the keyboard
  // buffer: the terminal has nothing more to say about them, so the host reads again as soon as
  // the program has taken a key, not when the next one is typed. Bytes the controlling
  // terminal read with its answers at start count too: its descriptor is not readable for them.
  bool KeysHeld() const;
  // When a lone Esc counts as Esc, unless more of a sequence comes first (0: none waits).
  int64_t EscDeadlineNs() const { return esc_deadline_ns_; }
  // Takes what has arrived, as far as the keyboard buffer has room.
  void Read();
  // When a lone Esc read so far is to be taken as Esc if no more comes (0: none waits).
  int64_t esc_deadline_ns() const { return esc_deadline_ns_; }
  // Whether one of the program's Alt commands came as the letter with its eighth bit set, in
  // UTF-8 (Alt+X as U+00F8: xterm's own setting, which the program's switch to an Esc prefix
  // cannot reach through tmux or screen), since the last call. Such a letter stays a letter: it
  // is one on keyboards that type it.
  bool TakeAltAsLetter();

 private:
  void NoteAltAsLetter(const TermPress& press);

  TermKeyDecoder decoder_;
  Deliver deliver_;
  ByteSource read_;
  Clock now_;
  std::deque<KeyEvent> typed_ahead_;  // TypeAhead's keys not yet in the keyboard buffer
  int64_t esc_deadline_ns_ = 0;
  bool after_lead_ = false;  // the last press was the byte 0xC3
  bool alt_as_letter_ = false;
};

}  // namespace platform
