// The controlling terminal as the text console: raw mode while the program runs, the previous
// mode back on every way out (normal end, run-time error, break, signals, crashes; the signals'
// side is in signal_endings.h).
#pragma once

#include <string_view>

namespace platform {

// A plain terminal (plain_terminal.h): none of the fixed terminal modes are sent. Before
// TerminalOpen.
void TerminalUseNoModes();
// Opens /dev/tty, switches it to raw mode, asks the terminal for the user's settings it reports
// (terminal_answers.h: a wait of a round trip to it) and enters the terminal modes
// (terminal_modes.h); false (with errno set) when there is none.
bool TerminalOpen();
// Leaves the terminal modes and restores the saved mode; safe to call more than once and from a
// signal handler.
void TerminalRestore();
// Raw mode and the terminal modes again after a stop; safe from a signal handler.
void TerminalResume();
// Leaves the terminal modes ahead of the end, raw mode staying on, so that a closing report is
// written on the user's own screen. A stop no longer enters them again.
void TerminalLeaveModes();
// Whether the modes have been entered again after a stop since the last call: the screen they
// bring (the alternate one) starts blank and wants the text drawn again.
bool TerminalTakeContinued();
int TerminalFd();
void TerminalWrite(std::string_view bytes);
// Reads what has arrived without waiting; returns the byte count (0 when nothing). Keys typed
// before the terminal was taken come as typed: an Enter that the cooked mode turned into a line
// feed is an Enter (CR) again.
int TerminalReadAvailable(unsigned char* buffer, int size);
// Keys that came with the terminal's answers at start and wait to be read: the terminal's
// descriptor is not readable for them.
bool TerminalHoldsKeys();
// The terminal's size in character cells; false when it cannot tell.
bool TerminalSize(int* rows, int* cols);

}  // namespace platform
