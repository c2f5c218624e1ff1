// The controlling terminal as the text console: raw mode while the program runs, the previous
// mode back on every way out (normal end, run-time error, break, signals, crashes).
#pragma once

#include <string_view>

namespace platform {

// Opens /dev/tty and switches it to raw mode; false (with errno set) when there is none.
bool TerminalOpen();
// Restores the saved mode; safe to call more than once and from a signal handler.
void TerminalRestore();
int TerminalFd();
void TerminalWrite(std::string_view bytes);
// Reads what has arrived without waiting; returns the byte count (0 when nothing).
int TerminalReadAvailable(unsigned char* buffer, int size);

}  // namespace platform
