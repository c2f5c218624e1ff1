// Console, keyboard and timing services: the text screen, the line input, the keyboard read and
// the wait, as the program uses them.
#pragma once

#include <string_view>

// Clears the text screen; cursor to the top-left corner.
void ClrScr();
// Text output at the cursor; wraps after column 80 and scrolls below row 25.
void WriteText(std::string_view text);
// Line end: cursor to the start of the next line.
void WriteLineEnd();
// Line input with echo and the editing keys; stores at most 126 characters (all codes >= 32)
// in `line` and returns how many.
int ReadLine(char* line);
inline constexpr int kLineInputMax = 126;
// Whether a key is waiting (the second half of an extended key counts); takes nothing out.
bool KeyPressed();
// One character, waiting for a keystroke if none is waiting: an extended key gives 0 and then,
// on the next call, its scan code.
char ReadKey();
// Waits ms milliseconds without reading a key.
void Delay(unsigned ms);

namespace platform {

// KeyPressed polls since the last drawing or wait; two in a row mean the program waits for a key.
inline int KeyPollsInARow = 0;
// The screen may differ from what the host last showed.
inline bool ScreenChanged = false;
inline void NoteActivity() {
  KeyPollsInARow = 0;
}
inline void NoteDrawing() {
  KeyPollsInARow = 0;
  ScreenChanged = true;
}

// After a Ctrl+Break the next key read or console output ends the program, and so does a wait
// for data that the break cut short: the file services check after each wait.
void CheckBreak();
// Characters ReadKey would return without waiting (an extended key counts 2 until its 0 is read).
int CharactersWaiting();
// A fresh console: nothing pending between the halves of an extended key, empty buffer.
void ResetConsole();

}  // namespace platform
