// The keyboard buffer between the hosts (which push key events) and KeyPressed/ReadKey.
#pragma once

#include <cstdint>

#include "platform/keyboard/keystroke.h"

namespace platform {

inline constexpr int kKeyBufferSize = 15;  // as the PC BIOS's: a keystroke beyond it is dropped

// Called by hosts for every key press.
void PushKeyEvent(const KeyEvent& event);

// Keystrokes in the buffer; read on every key poll, so the test below is inline.
inline int KeyBufferCount = 0;
inline bool KeyBufferEmpty() {
  return KeyBufferCount == 0;
}
Keystroke PopKeystroke();      // precondition: !KeyBufferEmpty()
void DiscardKeys();            // the break empties the buffer
int KeystrokesWaiting();       // keystrokes in the buffer
int ExtendedStrokesWaiting();  // of those, extended ones (ascii 0)
bool BreakRaised();
void ClearBreak();
void ResetKeyboard();  // empty buffer, no break (a fresh run)

// Every host takes keys from its source only while the buffer has room; the rest wait in the
// source's own queue, so a pasted or typed-ahead name arrives whole.
inline bool KeyBufferHasRoom() {
  return KeystrokesWaiting() < kKeyBufferSize;
}

}  // namespace platform
