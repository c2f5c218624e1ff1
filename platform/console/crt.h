// Console, keyboard and timing services (declared for the program in platform/platform.h): what
// the hosts and the other services need of them besides.
#pragma once

#include "platform/platform.h"

namespace platform {

// KeyPressed polls since the last drawing or wait; two in a row mean the program waits for a key.
inline int KeyPollsInARow = 0;
inline void NoteActivity() {
  KeyPollsInARow = 0;
}

// After a Ctrl+Break the next key read or console output ends the program, and so does a wait
// for data that the break cut short: the file services check after each wait.
void CheckBreak();
// Characters ReadKey would return without waiting (an extended key counts 2 until its 0 is read).
int CharactersWaiting();
// A fresh console: nothing pending between the halves of an extended key, empty buffer, blank
// text screen.
void ResetConsole();

}  // namespace platform
