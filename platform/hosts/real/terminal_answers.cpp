#include "platform/hosts/real/terminal_answers.h"

namespace platform {

namespace {

// A reply begins ESC [ ?, has digits and semicolons, then for DECRQM's answer "$y", for DA1's
// "c". The length of the reply at `at` (0: none there; npos: one cut short at the end).
size_t ReplyAt(std::string_view bytes, size_t at, std::string_view* params, char* kind) {
  if (bytes.substr(at, 3) != "\x1b[?") {
    return bytes.substr(at) == std::string_view("\x1b[?").substr(0, bytes.size() - at)
               ? std::string_view::npos
               : 0;
  }
  size_t end = at + 3;
  while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
    ++end;
  if (end == bytes.size()) return std::string_view::npos;
  *params = bytes.substr(at + 3, end - at - 3);
  if (bytes[end] == 'c') {
    *kind = 'c';
    return end + 1 - at;
  }
  if (bytes[end] != '$') return 0;
  if (end + 1 == bytes.size()) return std::string_view::npos;
  if (bytes[end + 1] != 'y') return 0;
  *kind = 'y';
  return end + 2 - at;
}

// DECRQM's answer for mode 7: "7;" and the setting.
UserWrap WrapOf(std::string_view params) {
  if (params.size() != 3 || params.substr(0, 2) != "7;") return UserWrap::kUnknown;
  switch (params[2]) {
    case '1':
    case '3':  // set for good
      return UserWrap::kOn;
    case '2':
    case '4':  // reset for good
      return UserWrap::kOff;
    default:  // 0: the terminal does not know the mode
      return UserWrap::kUnknown;
  }
}

}  // namespace

StartAnswers PickStartAnswers(std::string_view bytes, bool final) {
  StartAnswers answers;
  size_t at = 0;
  while (at < bytes.size() && !answers.complete) {
    if (bytes[at] != '\x1b') {
      answers.keys += bytes[at++];
      continue;
    }
    std::string_view params;
    char kind = 0;
    const size_t length = ReplyAt(bytes, at, &params, &kind);
    if (length == std::string_view::npos) {
      if (final) answers.keys.append(bytes.substr(at));
      return answers;
    }
    if (length == 0) {
      answers.keys += bytes[at++];
      continue;
    }
    if (kind == 'y') {
      answers.wrap = WrapOf(params);
    } else {
      answers.complete = true;
    }
    at += length;
  }
  // What follows the last answer is the user's typing.
  answers.keys.append(bytes.substr(at));
  return answers;
}

}  // namespace platform
