// Helpers for runs of the whole program in-process on a headless host that the caller made (a
// subclass that watches or disturbs the run): replay::RunOn starts each from a fresh state.
#pragma once

#include <string>
#include <vector>

#include "platform/hosts/headless/headless_host.h"
#include "state/scope_state.h"
#include "tools/replay/replay.h"

namespace reliability {

using replay::RunEnd;
using replay::RunOn;

// The keys that type `line` at the file-name prompt and end it with Enter.
inline std::vector<platform::ScriptedKey> TypedLine(const std::string& line) {
  std::vector<platform::ScriptedKey> keys;
  for (char c : line) {
    keys.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {static_cast<uint8_t>(c), 0}}});
  }
  keys.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {13, 0x1C}}});
  return keys;
}

}  // namespace reliability
