// Terminal input bytes to the keys of a PC keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/hosts/real/keys/term_key_tables.h"
#include "platform/hosts/real/keys/term_press.h"

struct TermKey;  // libtermkey

namespace platform {

// Decodes what xterm, rxvt, st, VTE, tmux/screen and the Linux console send: cursor and editing
// keys and F1..F12 with Shift/Ctrl/Alt, Alt+key as an Esc prefix, control characters as
// Ctrl+letter. Byte 3 (Ctrl+C) is Ctrl+Break, for a terminal has no Ctrl+Break. Bytes 0x80 and up
// are passed on one by one, so UTF-8 reaches the program as its bytes. What is no key of the PC
// keyboard is dropped.
class TermKeyDecoder {
 public:
  explicit TermKeyDecoder(const char* term);  // term: the TERM name, for its family and terminfo
  ~TermKeyDecoder();
  TermKeyDecoder(const TermKeyDecoder&) = delete;
  TermKeyDecoder& operator=(const TermKeyDecoder&) = delete;

  void Feed(const uint8_t* data, size_t n);

  // The next decoded key, if any.
  std::optional<TermPress> Next();
  // Whether decoded keys wait to be taken by Next.
  bool HasKeys() const { return !ready_.empty(); }

  // > 0 while the bytes fed so far end in an incomplete sequence (a lone Esc is one): without
  // more input for this many milliseconds, call Flush.
  int WaitMs() const;

  // Takes the held bytes as they stand (a lone Esc becomes Esc). Returns the first key that
  // gives; any others follow from Next.
  std::optional<TermPress> Flush();

 private:
  void Frame(uint8_t byte, std::string& pass);
  void FrameSs3(uint8_t byte, std::string& pass);
  void Complete(std::string& pass);
  void DropHeld(std::string& pass);
  void PassHeld(std::string& pass);
  void EndSequence();
  void Pass(const std::string& bytes);
  void Drain(bool force);

  TermKey* tk_;
  TermFamily family_;
  std::string held_;         // an Esc, or a control sequence not finished yet
  bool esc_before_ = false;  // an Esc came just before the held one: Alt
  bool skipping_ = false;    // inside a control sequence that is no key
  std::deque<TermPress> ready_;
};

}  // namespace platform
