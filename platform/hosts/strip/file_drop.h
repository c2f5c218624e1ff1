// A file dropped on the picture: what the host does with it. At the prompt its name is typed
// for the user; while the program runs, the program starts again on it (its name typed at the
// new run's prompt, with Enter). The prompt takes at most 126 characters of codes 32 and above,
// so a longer name, or one with a control character, is refused with a note. A file inside
// the folder the program was started in is named from there, as a user would type it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct FileDrop {
  enum class Action { kType, kFreshRun, kRefuse };
  Action action = Action::kRefuse;
  std::string name;  // what is typed
  std::string note;  // for the strip
};

FileDrop DropOf(std::string_view path, std::string_view start_folder, bool at_prompt);

}  // namespace platform
