// The terminal decoder, fed any bytes in any pieces: it must not crash, and every key it gives is
// one the BIOS keyboard read can deliver (or a raw byte 0x80 and up, or the break).
//
// Input: byte 0 picks the terminal type; byte 1 the size of the pieces fed (low 4 bits, 0: all at
// once) and whether a held sequence is flushed after every piece, as a wait running out would
// (bit 4); the rest is what the terminal sends.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <tuple>

#include "platform/hosts/real/keys/term_keys.h"
#include "platform/keyboard/pc_keyboard.h"

namespace {

using platform::KeyEvent;

using Delivery = std::tuple<KeyEvent::Kind, uint8_t, uint8_t>;

Delivery Of(const KeyEvent& e) {
  return {e.kind, e.stroke.ascii, e.stroke.scan};
}

// Everything a key press can deliver through int 16h fn 00h, whatever is held with it.
std::set<Delivery> Deliverable() {
  std::set<Delivery> all;
  for (int k = 0; k < platform::kPcKeyCount; ++k) {
    for (int m = 0; m < 8; ++m) {
      platform::KeyMods mods{.shift = (m & 1) != 0, .ctrl = (m & 2) != 0, .alt = (m & 4) != 0};
      for (bool num_lock : {false, true}) {
        KeyEvent e = platform::BiosKeyEvent(static_cast<platform::PcKey>(k), mods, num_lock);
        if (e.kind != KeyEvent::Kind::kNothing) all.insert(Of(e));
      }
    }
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    all.insert({KeyEvent::Kind::kKeystroke, static_cast<uint8_t>(b), 0});
  }
  all.insert({KeyEvent::Kind::kBreak, 3, 0});
  return all;
}

const char* const kTerms[] = {
    "xterm", "xterm-256color", "screen", "tmux-256color",         "linux",
    "vt100", "rxvt",           "",       "rxvt-unicode-256color", "st-256color"};

void Check(const platform::TermPress& press) {
  static const std::set<Delivery> deliverable = Deliverable();
  if (!press.key && press.byte < 0x80) {
    std::fprintf(stderr, "byte %d passed on as it is\n", press.byte);
    std::abort();
  }
  const KeyEvent e = platform::EventOf(press);
  if (e.kind == KeyEvent::Kind::kNothing) return;  // a key that gives the program nothing
  if (deliverable.count(Of(e)) == 0) {
    std::fprintf(stderr, "undeliverable key: kind %d ascii %d scan %d\n", static_cast<int>(e.kind),
                 e.stroke.ascii, e.stroke.scan);
    std::abort();
  }
}

void DrainInto(platform::TermKeyDecoder& decoder) {
  while (auto e = decoder.Next()) Check(*e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  platform::TermKeyDecoder decoder(kTerms[data[0] % std::size(kTerms)]);
  const size_t piece = data[1] & 0x0F;
  const bool flush_each = (data[1] & 0x10) != 0;
  data += 2;
  size -= 2;
  for (size_t at = 0; at < size;) {
    size_t n = piece == 0 ? size - at : std::min(piece, size - at);
    decoder.Feed(data + at, n);
    at += n;
    DrainInto(decoder);
    if (flush_each && decoder.WaitMs() > 0) {
      if (auto e = decoder.Flush()) Check(*e);
      DrainInto(decoder);
    }
  }
  if (auto e = decoder.Flush()) Check(*e);
  DrainInto(decoder);
  // Once flushed, nothing is held: the host does not wait on it again.
  if (decoder.WaitMs() != 0) {
    std::fprintf(stderr, "still waiting %d ms after a flush\n", decoder.WaitMs());
    std::abort();
  }
  return 0;
}
