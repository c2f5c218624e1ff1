// What each signal does to the running program. Every signal whose default action ends the
// process gives the terminal back first: SIGINT is a break, SIGTERM, SIGHUP and SIGQUIT end
// at once with the break's exit code 255, and the rest end the way the signal would. A stop
// gives the terminal back and the continue takes it again.
#pragma once

namespace platform {

// Installs the handlers; before the terminal is switched to raw mode.
void InstallSignalEndings();

// A break arrived as SIGINT (the terminal's Ctrl+C, or kill -INT) since the last call. The
// program has a second to act on it; after that the process ends from the handler: "^C" (unless
// the program has ended already), the terminal restored, exit code 255.
bool TakeSignalledBreak();

// The terminal was resized (SIGWINCH) since the last call.
bool TakeTerminalResized();

// The program has ended; only the host's shutdown is left.
void NoteProgramEnded();

}  // namespace platform
