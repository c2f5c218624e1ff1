// Every way the program ends (normal end, run-time error exit, break, graphics failure) leaves
// through one mechanism: a ProgramExit thrown to RunProgram, which tells the entry how the run
// ended; the entry then restores its host. A host that runs a script (the headless host, the page
// in its tests) may end a run itself with a HostStop the same way. Tests and the replay tool
// survive every ending.
#pragma once

#include <optional>
#include <string>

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

// Thrown by a host that ends the run itself (not the program): a script's pass limit, or nothing
// left to type (the headless host, the page in its tests); the render's length, a second after
// the end of the data, the user's break during a render, a video that could not be written.
struct HostStop {
  enum class Reason { kPasses, kWaiting, kLength, kEndOfData, kInterrupted, kOutputFailed } reason;
};

// The stop's name in a RunEnd: passes, waiting, length, end of data, interrupted, output failed.
const char* StopName(HostStop::Reason reason);

// How a run ended.
struct RunEnd {
  std::string ended;        // quit, error, break, graphics (the program's own), or StopName
  int code = 0;             // the program's exit code; 0 when the host ended the run
  bool by_program = false;  // the program ended itself
  std::optional<HostStop::Reason> stop;  // when the host ended the run
};

// Runs the program entry on the installed host until one of its endings or the host's stop.
RunEnd RunProgram(void (*entry)());

}  // namespace platform
