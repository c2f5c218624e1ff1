/*
 * Carries the end of a run from wherever it happens back to RunProgram as an exception, and turns
 * it into a RunEnd. RunError first prints its report, then leaves through ProgramEnd like the
 * other endings. Exceptions other than ProgramExit and HostStop pass through RunProgram.
 */
#include "platform/program_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/host.h"

namespace platform {

const char* EndingName(Ending ending) {
  switch (ending) {
    case Ending::kNormal:
      return "quit";
    case Ending::kRunError:
      return "error";
    case Ending::kBreak:
      return "break";
    case Ending::kGraphics:
      return "graphics";
  }
  return "quit";
}

const char* StopName(HostStop::Reason reason) {
  switch (reason) {
    case HostStop::Reason::kPasses:
      return "passes";
    case HostStop::Reason::kWaiting:
      return "waiting";
    case HostStop::Reason::kLength:
      return "length";
    case HostStop::Reason::kEndOfData:
      return "end of data";
    case HostStop::Reason::kInterrupted:
      return "interrupted";
    case HostStop::Reason::kOutputFailed:
      return "output failed";
  }
  return "passes";
}

RunEnd RunProgram(void (*entry)()) {
  RunEnd end;
  try {
    entry();
    end.ended = EndingName(Ending::kNormal);
    end.by_program = true;
  } catch (const ProgramExit& exit) {
    end.by_program = true;
    end.code = exit.code;
    end.ended = EndingName(exit.ending);
  } catch (const HostStop& stop) {
    end.ended = StopName(stop.reason);
    end.stop = stop.reason;
  }
  return end;
}

void ProgramEnd(int code, Ending ending) {
  // The throw unwinds the stack, so destructors between here and RunProgram run; a catch-all on
  // the way that did not rethrow would keep the program going.
  throw ProgramExit{code, ending};
}

void ProgramEnd(int code) {
  ProgramEnd(code, Ending::kNormal);
}

void RunError(int code, uint32_t place) {
  // The longest report is 41 characters, so it is never cut. Code 2 at place 0x12340056 reads
  // "Runtime error 002 at 1234:0056."
  char report[64];
  int n = std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.\r\n", code,
                        static_cast<unsigned>(place >> 16), static_cast<unsigned>(place & 0xFFFF));
  // Straight to the process's standard output, past the console, so it follows redirection; on
  // the user's own screen, so it is still there after the end.
  CurrentHost().ShowUserScreen();
  // A write may take only part of the report, so the rest is sent again; a failure other than an
  // interrupt gives up the text, but the program still ends with its code.
  for (int done = 0; done < n;) {
    ssize_t w = ::write(STDOUT_FILENO, report + done, static_cast<size_t>(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<int>(w);
  }
  ProgramEnd(code, Ending::kRunError);
}

}  // namespace platform
