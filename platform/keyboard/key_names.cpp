#include "platform/keyboard/key_names.h"

#include <cctype>
#include <unordered_map>

#include "platform/keyboard/pc_keyboard.h"

namespace platform {
namespace {

struct NamedKey {
  std::string name;
  KeyEvent event;
};

struct BaseName {
  const char* name;
  PcKey key;
};

constexpr BaseName kBaseNames[] = {
    {"Space", PcKey::kSpace},   {"Enter", PcKey::kEnter},
    {"Esc", PcKey::kEsc},       {"Backspace", PcKey::kBackspace},
    {"Tab", PcKey::kTab},       {"Up", PcKey::kUp},
    {"Down", PcKey::kDown},     {"Left", PcKey::kLeft},
    {"Right", PcKey::kRight},   {"Home", PcKey::kHome},
    {"End", PcKey::kEnd},       {"PgUp", PcKey::kPageUp},
    {"PgDn", PcKey::kPageDown}, {"Ins", PcKey::kInsert},
    {"Del", PcKey::kDelete},    {"F1", PcKey::kF1},
    {"F2", PcKey::kF2},         {"F3", PcKey::kF3},
    {"F4", PcKey::kF4},         {"F5", PcKey::kF5},
    {"F6", PcKey::kF6},         {"F7", PcKey::kF7},
    {"F8", PcKey::kF8},         {"F9", PcKey::kF9},
    {"F10", PcKey::kF10},       {"F11", PcKey::kF11},
    {"F12", PcKey::kF12},
};

// Keys a modifier may stand before besides the names: their unshifted US characters.
constexpr std::string_view kModifiableChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789`-=[]\\;',./";

struct Modifier {
  const char* prefix;
  KeyMods mods;
};

constexpr Modifier kModifiers[] = {
    {"Shift+", {.shift = true}},
    {"Ctrl+", {.ctrl = true}},
    {"Alt+", {.alt = true}},
};

// `mods` with the key that types `c`; a letter means its key whatever its case.
KeyEvent ModifiedCharEvent(char c, KeyMods mods) {
  const auto typed = UsKeyForChar(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (!typed) return {};
  return BiosKeyEvent(typed->key, mods);
}

std::vector<NamedKey> BuildNames() {
  std::vector<NamedKey> names;
  for (int c = 0x21; c <= 0x7E; ++c) {
    const auto ch = static_cast<char>(c);
    names.push_back({std::string(1, ch), TypedCharEvent(ch)});
  }
  for (const BaseName& base : kBaseNames) names.push_back({base.name, BiosKeyEvent(base.key, {})});
  for (const Modifier& mod : kModifiers) {
    for (char c : kModifiableChars) {
      names.push_back({std::string(mod.prefix) + c, ModifiedCharEvent(c, mod.mods)});
    }
    for (const BaseName& base : kBaseNames) {
      names.push_back({std::string(mod.prefix) + base.name, BiosKeyEvent(base.key, mod.mods)});
    }
  }
  names.push_back({"Ctrl+Break", BiosKeyEvent(PcKey::kPause, {.ctrl = true})});
  return names;
}

const std::vector<NamedKey>& AllNames() {
  static const std::vector<NamedKey> names = BuildNames();
  return names;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Names longer than one character, lower-cased.
const std::unordered_map<std::string, KeyEvent>& NameIndex() {
  static const auto index = [] {
    std::unordered_map<std::string, KeyEvent> map;
    for (const NamedKey& named : AllNames()) {
      if (named.name.size() > 1) map.emplace(Lower(named.name), named.event);
    }
    return map;
  }();
  return index;
}

std::optional<KeyEvent> RawCode(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  KeyEvent event;
  event.kind = KeyEvent::Kind::kKeystroke;
  event.stroke = {static_cast<uint8_t>(value), 0};
  return event;
}

std::string Describe(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::kNothing:
    case KeyEvent::Kind::kHost:
      return "-";
    case KeyEvent::Kind::kBreak:
      return std::to_string(event.stroke.ascii) + " break";
    case KeyEvent::Kind::kKeystroke:
      break;
  }
  if (event.stroke.ascii == 0) return "0 " + std::to_string(event.stroke.scan);
  return std::to_string(event.stroke.ascii);
}

}  // namespace

std::optional<KeyEvent> KeyByName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (c <= 0x20 || c > 0x7E) return std::nullopt;
    return TypedCharEvent(name[0]);
  }
  constexpr std::string_view kRawPrefix = "num:";
  if (name.size() > kRawPrefix.size() && Lower(name.substr(0, kRawPrefix.size())) == kRawPrefix) {
    return RawCode(name.substr(kRawPrefix.size()));
  }
  const auto& index = NameIndex();
  if (auto it = index.find(Lower(name)); it != index.end()) return it->second;
  return std::nullopt;
}

std::vector<std::string> KeyListLines() {
  std::vector<std::string> lines;
  for (const NamedKey& named : AllNames())
    lines.push_back(named.name + " " + Describe(named.event));
  return lines;
}

}  // namespace platform
