// A file dropped on the picture: what the host does with it. At the prompt its name is typed
// for the user; while the program runs, the program starts again on it (its name typed at the
// new run's prompt, with Enter). The prompt takes at most 126 characters, none a control
// character or DEL, so a longer name, or one with such a character, is refused with a note;
// so is a name that is no file the program can open (a folder, nothing, a file it cannot
// read): the program would end on it, and the window with it. A file inside the folder the
// program was started in is named from there, as a user would type it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What the dropped name is on the disk, as the host found it.
struct DroppedKind {
  enum class Is { kFile, kFolder, kMissing, kUnreadable };
  Is is = Is::kFile;
  std::string why;  // for kUnreadable: the system's words
};

struct FileDrop {
  enum class Action { kType, kFreshRun, kRefuse };
  Action action = Action::kRefuse;
  std::string name;  // what is typed
  std::string note;  // for the strip
};

FileDrop DropOf(std::string_view path, const DroppedKind& kind, std::string_view start_folder,
                bool at_prompt);

}  // namespace platform
