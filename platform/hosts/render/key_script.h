// The keys of a render: keystrokes at times of the virtual clock, written as the replay tool
// writes its keys but with seconds for the pass: `SECONDS:KEY`, separated by blanks or line
// ends, `#` to the end of a line a comment where a word would start. `1.5:P 4:C`, `0:Alt+X`.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard/keystroke.h"

namespace platform {

struct TimedKey {
  double seconds;  // virtual time since the acquisition loop started
  KeyEvent event;
};

struct KeyScriptError {
  std::string message;  // "line 3: unknown key name 'Fx'"
};

// The longest script read: a script is lines of keys; more is no script (/dev/zero, a video).
inline constexpr size_t kLongestKeyScript = 1 << 20;

// Keys in time order, in the written order where times are equal. A word quoted in an error is
// shown with every byte outside printable ASCII escaped (\x1b), its first 40 bytes at most.
std::variant<std::vector<TimedKey>, KeyScriptError> ParseKeyScript(std::string_view text);

}  // namespace platform
