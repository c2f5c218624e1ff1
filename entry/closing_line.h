// The last line of a desktop run, shared by lumatrel and its render companion.
#pragma once

#include <cstdio>
#include <string>

#include "platform/system_failure.h"

// After the program's own report, on the user's screen again: what failed, in the system's words.
// Returns the exit status for `code`.
inline int ClosingLine(int code) {
  const std::string words = platform::TakeSystemFailure(code);
  if (!words.empty()) std::fprintf(stderr, "lumatrel: %s\n", words.c_str());
  return code & 0xFF;
}
