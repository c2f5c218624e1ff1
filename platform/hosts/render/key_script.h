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

// Keys in time order, in the written order where times are equal.
std::variant<std::vector<TimedKey>, KeyScriptError> ParseKeyScript(std::string_view text);

}  // namespace platform
