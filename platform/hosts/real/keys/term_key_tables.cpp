#include "platform/hosts/real/keys/term_key_tables.h"

#include <termkey.h>

namespace platform {
namespace {

constexpr KeyMods kShift{.shift = true};
constexpr KeyMods kCtrl{.ctrl = true};
constexpr KeyMods kCtrlShift{.shift = true, .ctrl = true};

KeyMods Combine(KeyMods a, KeyMods b) {
  return {.shift = a.shift || b.shift, .ctrl = a.ctrl || b.ctrl, .alt = a.alt || b.alt};
}

TermPress Press(PcKey key, KeyMods mods, bool num_lock = false) {
  TermPress press;
  press.key = key;
  press.mods = mods;
  press.num_lock = num_lock;
  return press;
}

struct SymKey {
  TermKeySym sym;
  PcKey key;
  bool digits = false;  // an application keypad's key, sent for its digit
};

// libtermkey's names for the keys it reads, whatever the terminal sent for them.
constexpr SymKey kSymKeys[] = {
    {TERMKEY_SYM_BACKSPACE, PcKey::kBackspace},
    {TERMKEY_SYM_DEL, PcKey::kBackspace},
    {TERMKEY_SYM_TAB, PcKey::kTab},
    {TERMKEY_SYM_ENTER, PcKey::kEnter},
    {TERMKEY_SYM_ESCAPE, PcKey::kEsc},
    {TERMKEY_SYM_SPACE, PcKey::kSpace},
    {TERMKEY_SYM_UP, PcKey::kUp},
    {TERMKEY_SYM_DOWN, PcKey::kDown},
    {TERMKEY_SYM_LEFT, PcKey::kLeft},
    {TERMKEY_SYM_RIGHT, PcKey::kRight},
    {TERMKEY_SYM_HOME, PcKey::kHome},
    {TERMKEY_SYM_FIND, PcKey::kHome},  // ESC [1~: Home on the Linux console and tmux
    {TERMKEY_SYM_END, PcKey::kEnd},
    {TERMKEY_SYM_SELECT, PcKey::kEnd},  // ESC [4~: End there
    {TERMKEY_SYM_PAGEUP, PcKey::kPageUp},
    {TERMKEY_SYM_PAGEDOWN, PcKey::kPageDown},
    {TERMKEY_SYM_INSERT, PcKey::kInsert},
    {TERMKEY_SYM_DELETE, PcKey::kDelete},
    {TERMKEY_SYM_BEGIN, PcKey::kKp5},  // keypad 5 without Num Lock
    {TERMKEY_SYM_KP0, PcKey::kKp0, true},
    {TERMKEY_SYM_KP1, PcKey::kKp1, true},
    {TERMKEY_SYM_KP2, PcKey::kKp2, true},
    {TERMKEY_SYM_KP3, PcKey::kKp3, true},
    {TERMKEY_SYM_KP4, PcKey::kKp4, true},
    {TERMKEY_SYM_KP5, PcKey::kKp5, true},
    {TERMKEY_SYM_KP6, PcKey::kKp6, true},
    {TERMKEY_SYM_KP7, PcKey::kKp7, true},
    {TERMKEY_SYM_KP8, PcKey::kKp8, true},
    {TERMKEY_SYM_KP9, PcKey::kKp9, true},
    {TERMKEY_SYM_KPPERIOD, PcKey::kKpPeriod, true},
    {TERMKEY_SYM_KPENTER, PcKey::kKpEnter},
    {TERMKEY_SYM_KPPLUS, PcKey::kKpPlus},
    {TERMKEY_SYM_KPMINUS, PcKey::kKpMinus},
    {TERMKEY_SYM_KPMULT, PcKey::kKpMultiply},
    {TERMKEY_SYM_KPDIV, PcKey::kKpDivide},
    // Keys the PC keyboard lacks (Help, Undo, keypad = and , ...) are not here: they give nothing.
};

constexpr PcKey kFunctionKeys[] = {PcKey::kF1, PcKey::kF2,  PcKey::kF3,  PcKey::kF4,
                                   PcKey::kF5, PcKey::kF6,  PcKey::kF7,  PcKey::kF8,
                                   PcKey::kF9, PcKey::kF10, PcKey::kF11, PcKey::kF12};

// xterm's terminfo numbers its modified function keys kf13..kf63, twelve to a group, and the
// Linux console's Shift+F1..F8 (kf13..kf20) follow it; libtermkey hands them on as F13..F63.
constexpr KeyMods kFunctionGroups[] = {
    {}, kShift, kCtrl, kCtrlShift, {.alt = true}, {.shift = true, .alt = true},
};

std::optional<TermPress> FunctionPress(int number, KeyMods mods) {
  if (number < 1 || number > 63) return std::nullopt;
  const int index = number - 1;
  return Press(kFunctionKeys[index % 12], Combine(mods, kFunctionGroups[index / 12]));
}

std::optional<TermPress> SymPress(int sym, KeyMods mods) {
  for (const SymKey& row : kSymKeys) {
    if (row.sym == sym) return Press(row.key, mods, row.digits);
  }
  return std::nullopt;
}

std::optional<TermPress> CharPress(long codepoint, KeyMods mods) {
  if (codepoint < 0 || codepoint > 0x7F) return std::nullopt;
  if (codepoint == 0x7F) return Press(PcKey::kBackspace, mods);
  if (codepoint < 0x20) {  // a control character reported as itself
    codepoint |= 0x40;
    mods.ctrl = true;
  }
  if (mods.ctrl && codepoint == ' ') codepoint = '@';  // NUL is Ctrl+2 (Ctrl+@)
  const auto typed = UsKeyForChar(static_cast<char>(codepoint));
  if (!typed) return std::nullopt;
  // ^H is what most terminals send for Backspace.
  if (typed->key == PcKey::kH && mods.ctrl && !mods.alt) return Press(PcKey::kBackspace, {});
  // ^C stands in for Ctrl+Break, for a terminal has no Ctrl+Break.
  if (typed->key == PcKey::kC && mods.ctrl && !mods.alt) return Press(PcKey::kPause, kCtrl);
  mods.shift = mods.shift || typed->shift;
  return Press(typed->key, mods);
}

// rxvt-unicode 9.30 (as logged from its window): ESC [ number mark, the mark saying what is
// held. Its Shift+F1..F10 are the numbers of F11..F20, and its terminfo names those kf11..kf20:
// ESC [23~ is read as F11 (terminfo's meaning), not as Shift+F1, and ESC [23^ as Ctrl+F11.
struct RxvtNumber {
  int number;
  PcKey key;
  KeyMods mods;
};
constexpr RxvtNumber kRxvtNumbers[] = {
    {2, PcKey::kInsert, {}},   {3, PcKey::kDelete, {}},   {5, PcKey::kPageUp, {}},
    {6, PcKey::kPageDown, {}}, {7, PcKey::kHome, {}},     {8, PcKey::kEnd, {}},
    {11, PcKey::kF1, {}},      {12, PcKey::kF2, {}},      {13, PcKey::kF3, {}},
    {14, PcKey::kF4, {}},      {15, PcKey::kF5, {}},      {17, PcKey::kF6, {}},
    {18, PcKey::kF7, {}},      {19, PcKey::kF8, {}},      {20, PcKey::kF9, {}},
    {21, PcKey::kF10, {}},     {23, PcKey::kF11, {}},     {24, PcKey::kF12, {}},
    {25, PcKey::kF3, kShift},  {26, PcKey::kF4, kShift},  {28, PcKey::kF5, kShift},
    {29, PcKey::kF6, kShift},  {31, PcKey::kF7, kShift},  {32, PcKey::kF8, kShift},
    {33, PcKey::kF9, kShift},  {34, PcKey::kF10, kShift},
};
struct RxvtMark {
  char mark;
  KeyMods mods;
};
constexpr RxvtMark kRxvtMarks[] = {{'~', {}}, {'^', kCtrl}, {'$', kShift}, {'@', kCtrlShift}};

struct Sequence {
  std::string_view bytes;
  PcKey key;
  KeyMods mods;
};

// Sequences libtermkey reads wrong or not at all, each as the terminal sends it (logged from its
// window). rxvt-unicode 9.30: Shift+arrows are ESC [ a..d, Ctrl+arrows ESC O a..d.
constexpr Sequence kRxvtSequences[] = {
    {"\x1b[a", PcKey::kUp, kShift},    {"\x1b[b", PcKey::kDown, kShift},
    {"\x1b[c", PcKey::kRight, kShift}, {"\x1b[d", PcKey::kLeft, kShift},
    {"\x1bOa", PcKey::kUp, kCtrl},     {"\x1bOb", PcKey::kDown, kCtrl},
    {"\x1bOc", PcKey::kRight, kCtrl},  {"\x1bOd", PcKey::kLeft, kCtrl},
};

// st 0.9, outside keypad application mode: the editing keys send the editing commands its
// terminfo names (smir, dch1, ...), and Ctrl+Del the code a mouse report begins with.
constexpr Sequence kStSequences[] = {
    {"\x1b[4h", PcKey::kInsert, {}},     {"\x1b[L", PcKey::kInsert, kCtrl},
    {"\x1b[P", PcKey::kDelete, {}},      {"\x1b[M", PcKey::kDelete, kCtrl},
    {"\x1b[2K", PcKey::kDelete, kShift}, {"\x1b[2J", PcKey::kHome, kShift},
    {"\x1b[J", PcKey::kEnd, kCtrl},      {"\x1b[K", PcKey::kEnd, kShift},
};

template <size_t N>
std::optional<TermPress> Find(const Sequence (&table)[N], std::string_view sequence) {
  for (const Sequence& row : table) {
    if (row.bytes == sequence) return Press(row.key, row.mods);
  }
  return std::nullopt;
}

// ESC [ digits mark, as rxvt sends its numbered keys.
std::optional<TermPress> RxvtNumbered(std::string_view sequence) {
  if (sequence.size() < 4 || sequence.substr(0, 2) != "\x1b[") return std::nullopt;
  const std::string_view digits = sequence.substr(2, sequence.size() - 3);
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || number > 99) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  for (const RxvtMark& mark : kRxvtMarks) {
    if (mark.mark != sequence.back()) continue;
    for (const RxvtNumber& row : kRxvtNumbers) {
      if (row.number == number) return Press(row.key, Combine(row.mods, mark.mods));
    }
  }
  return std::nullopt;
}

}  // namespace

TermFamily FamilyOf(std::string_view term) {
  if (term.substr(0, 4) == "rxvt") return TermFamily::kRxvt;
  if (term == "st" || term.substr(0, 3) == "st-") return TermFamily::kSt;
  return TermFamily::kXterm;
}

std::optional<TermPress> PressOf(const LibtermkeyKey& key) {
  KeyMods mods{.shift = (key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0,
               .ctrl = (key.modifiers & TERMKEY_KEYMOD_CTRL) != 0,
               .alt = (key.modifiers & TERMKEY_KEYMOD_ALT) != 0};
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return CharPress(key.codepoint, mods);
    case TERMKEY_TYPE_FUNCTION:
      return FunctionPress(key.number, mods);
    case TERMKEY_TYPE_KEYSYM:
      return SymPress(key.sym, mods);
    default:
      return std::nullopt;  // mouse, reports, DCS/OSC strings, unknown CSI
  }
}

std::optional<TermPress> PressOfSequence(TermFamily family, std::string_view sequence) {
  switch (family) {
    case TermFamily::kRxvt:
      if (auto press = Find(kRxvtSequences, sequence)) return press;
      return RxvtNumbered(sequence);
    case TermFamily::kSt:
      return Find(kStSequences, sequence);
    case TermFamily::kXterm:
      break;
  }
  return std::nullopt;
}

}  // namespace platform
