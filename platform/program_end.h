// Every way the program ends (normal end, run-time error exit, break, graphics failure) leaves
// through one mechanism: a ProgramExit thrown to the entry's caller, which restores the host and
// returns the code. Tests and the replay tool survive every ending this way.
#pragma once

#include <cstdint>

namespace platform {

// How the program ended; the replay tool reports it.
enum class Ending { kNormal, kRunError, kBreak, kGraphics };

struct ProgramExit {
  int code;
  Ending ending;
};

[[noreturn]] void ProgramEnd(int code, Ending ending = Ending::kNormal);

// The run-time error exit: "Runtime error NNN at SSSS:OOOO." CR LF on the process's standard
// output (not the console), then the end with the error code. `place` names the failed check.
[[noreturn]] void RunError(int code, uint32_t place);

// The input/output check: a failed operation (error != 0) starts the run-time error exit.
inline void IoCheck(int error, uint32_t place) {
  if (error != 0) RunError(error, place);
}

}  // namespace platform

namespace platform {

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
