#include "platform/hosts/real/alternate_screen.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

// term.h defines short macros (lines, columns, ...): it comes last, in this file only.
#include <curses.h>
#include <term.h>

namespace platform {

std::string WithoutPadding(const char* capability) {
  std::string bytes;
  for (const char* p = capability; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    bytes.push_back(*p);
  }
  return bytes;
}

ScreenSwitch AlternateScreen(const char* term) {
  ScreenSwitch screen;
  if (term == nullptr || *term == '\0') return screen;
  int error = 0;
  // With an error pointer an unknown type is reported here, not printed.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return screen;
  char enter_name[] = "smcup";
  char leave_name[] = "rmcup";
  const char* enter = tigetstr(enter_name);
  const char* leave = tigetstr(leave_name);
  // tigetstr gives (char*)-1 for a name that is not a string capability.
  auto usable = [](const char* s) { return s != nullptr && reinterpret_cast<intptr_t>(s) != -1; };
  if (usable(enter) && usable(leave)) {
    screen.enter = WithoutPadding(enter);
    screen.leave = WithoutPadding(leave);
  }
  del_curterm(cur_term);
  return screen;
}

}  // namespace platform
