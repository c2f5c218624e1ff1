// Every way the program ends (normal end, run-time error exit, break, graphics failure) leaves
// through one mechanism: a ProgramExit thrown to the entry's caller, which restores the host and
// returns the code. Tests and the replay tool survive every ending this way.
#pragma once

#include "platform/platform.h"

namespace platform {

// How the program ended; the replay tool reports it.
enum class Ending { kNormal, kRunError, kBreak, kGraphics };

// The exit code when graphics did not start and the program drew anyway.
inline constexpr int kGraphicsExitCode = 1;

struct ProgramExit {
  int code;
  Ending ending;
};

// The ending's name, as the replay tool and the web page report it: quit, error, break, graphics.
const char* EndingName(Ending ending);

// The platform's own endings (the break, graphics that did not start, a closed window).
[[noreturn]] void ProgramEnd(int code, Ending ending);

// Runs the program entry and returns the exit code of whichever ending it took.
inline int RunProgram(void (*entry)()) {
  try {
    entry();
    return 0;
  } catch (const ProgramExit& end) {
    return end.code;
  }
}

}  // namespace platform
