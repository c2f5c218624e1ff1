// Standard input when it is the console itself (the empty file name, started from a terminal
// without redirection): a read of the console device, as DOS did it. Keys and data then come
// from one keyboard, and while a read waits every key goes to its line.
#pragma once

#include <cstdint>

namespace platform {

// The longest line the device takes (DOS's 128-byte line buffer, its CR included).
inline constexpr int kConsoleLineMax = 127;

// Delivers up to `count` bytes of typed data into `buffer` and returns how many. With nothing
// left over, waits for a line typed with echo and the line input's editing keys, which gives its
// characters, then CR and LF. A line that starts with Ctrl+Z ends the data: 0 from then on, at
// once.
int ReadConsoleDevice(uint8_t* buffer, int count);

// Nothing left over, the data not ended (a fresh run).
void ResetConsoleDevice();

}  // namespace platform
