#include "platform/hosts/strip/file_drop.h"

#include "platform/console/line_editor.h"
#include "platform/platform.h"

namespace platform {

FileDrop DropOf(std::string_view path, const DroppedKind& kind, std::string_view start_folder,
                bool at_prompt) {
  FileDrop drop;
  std::string_view name = path;
  if (!start_folder.empty() && start_folder != "/") {
    const std::string prefix = std::string(start_folder) + "/";
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
    }
  }
  drop.name = name;
  bool untypable = false;
  for (char c : name) untypable = untypable || !TypedAsGiven(static_cast<unsigned char>(c));
  const std::string quoted = "'" + drop.name + "'";
  if (name.empty()) {
    drop.note = "dropped: no file name";
  } else if (untypable) {
    drop.note = "dropped name refused: it holds a control character or DEL";
  } else if (name.size() > static_cast<size_t>(kLineInputMax)) {
    drop.note = "dropped name refused: over " + std::to_string(kLineInputMax) +
                " characters, more than the prompt takes";
  } else if (kind.is == DroppedKind::Is::kFolder) {
    drop.note = "dropped folder refused, drop a file: " + quoted;
  } else if (kind.is == DroppedKind::Is::kMissing) {
    drop.note = "dropped name refused, no such file: " + quoted;
  } else if (kind.is == DroppedKind::Is::kUnreadable) {
    drop.note = "dropped file refused, " + kind.why + ": " + quoted;
  } else {
    drop.action = at_prompt ? FileDrop::Action::kType : FileDrop::Action::kFreshRun;
    drop.note = (at_prompt ? "typed at the prompt: " : "starting again on ") + drop.name;
  }
  if (drop.action == FileDrop::Action::kRefuse) drop.name.clear();
  return drop;
}

}  // namespace platform
