// The terminal's modes the program sets for its run (its own screen, key reports, line wrap), each
// as a pair of byte strings: the enter bytes are written once raw mode is on and again after a
// stop, the leave bytes (in the reverse order of the pairs) before the saved mode comes back, at
// every way out. Every feature adds its pair here, so that no way out forgets one.
#pragma once

#include <string_view>

namespace platform {

// Adds a pair; false when the room for them is used up (the pair is then not used at all).
bool AddTerminalMode(std::string_view enter, std::string_view leave);
// Writes every enter byte to fd and marks the modes as in force.
void EnterTerminalModes(int fd);
// Writes every leave byte to fd if the modes are in force; async-signal-safe (write(2) only).
void LeaveTerminalModes(int fd);
bool TerminalModesInForce();
// No pairs at all (a fresh start, for tests).
void ClearTerminalModes();

}  // namespace platform
