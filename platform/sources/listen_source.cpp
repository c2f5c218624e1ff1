/*
 * Turns a listening word into a device name, comparing it whole and case by case.
 */
#include "platform/sources/listen_source.h"

namespace platform {

ListenChoice ChooseListenSource(std::string_view word) {
  ListenChoice choice;
  // Stored as "mic", so the empty word takes that branch.
  choice.word = word.empty() ? "mic" : std::string(word);
  if (choice.word == "mic") {
    choice.device = "@DEFAULT_SOURCE@";
  } else if (choice.word == "playing") {
    choice.device = "@DEFAULT_MONITOR@";
    choice.playing = true;
  } else {
    choice.device = choice.word;
  }
  return choice;
}

}  // namespace platform
