// The controlling terminal as the text console: raw mode while the program runs, the previous
// mode back on every way out (normal end, run-time error, break, signals, crashes).
#pragma once

#include <string_view>

namespace platform {

// Opens /dev/tty, switches it to raw mode and writes the modes' enter bytes; false (with errno
// set) when there is none.
bool TerminalOpen();
// Writes the modes' leave bytes and restores the saved mode; safe to call more than once and
// from a signal handler.
void TerminalRestore();
// Raw mode and the enter bytes again after a stop (SIGCONT); safe from a signal handler.
void TerminalResume();

// A mode the terminal is in while the program runs (a private mode, the alternate screen, ...):
// `enter` is written whenever raw mode is set (at the start, at once when the terminal is
// already open, and after a stop), `leave` just before the saved mode comes back, on every way
// out. Modes added later are left first. Each side holds at most 64 bytes.
void TerminalAddMode(std::string_view enter, std::string_view leave);

int TerminalFd();
void TerminalWrite(std::string_view bytes);
// Reads what has arrived without waiting; returns the byte count (0 when nothing).
int TerminalReadAvailable(unsigned char* buffer, int size);
// The terminal's size in character cells; false when it cannot say.
bool TerminalSize(int* rows, int* cols);

}  // namespace platform
