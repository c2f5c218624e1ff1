// The questions the program asks the terminal at start, and its answers picked out of what
// arrives with them. Asked: the user's auto-wrap setting (DECRQM 7), which a terminal that
// cannot put back a saved mode (tmux aside, most that are not xterm) may still report; then
// the terminal's attributes (DA1), which every terminal of the kind answers, and last: once
// that answer is in, no other is on its way. Keys typed ahead come before the answers, keys
// typed meanwhile among them; both are kept, in order.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kStartQuestions = "\x1b[?7$p\x1b[c";

enum class UserWrap { kUnknown, kOn, kOff };

struct StartAnswers {
  bool complete = false;  // the attributes' answer is in
  UserWrap wrap = UserWrap::kUnknown;
  std::string keys;  // every byte that is no answer, in order
};

// `bytes`: all that has arrived since the questions went out. An answer cut short at the end
// is held back (in neither `keys` nor an answer) while it may still be completed; `final`
// (no more will be read) gives it to `keys`.
StartAnswers PickStartAnswers(std::string_view bytes, bool final = false);

}  // namespace platform
