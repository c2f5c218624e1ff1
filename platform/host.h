// The one interface a host implements: what the console, graphics and file services need from
// the machine they run on. The real host (terminal + SDL2 window) and the headless host (memory
// only, for tests and the replay tool) each implement it in one file.
#pragma once

#include <string_view>

namespace platform {

class Host {
 public:
  virtual ~Host() = default;

  // ClrScr has cleared the text screen model; show it cleared.
  virtual void TextClear() = 0;
  // Text output already laid out by the console: printable bytes, and "\r\n" for a new line
  // (after a line end or a wrap past column 80).
  virtual void TextWrite(std::string_view bytes) = 0;
  // The cursor has moved back (the line input's erase): show it at row, col (0-based).
  virtual void TextMoveCursor(int row, int col) = 0;

  // Moves keystrokes that have arrived into the keyboard buffer (PushKeyEvent); never waits.
  // Called by every KeyPressed and ReadKey, so it must be cheap when nothing has arrived.
  virtual void PollKeys() = 0;
  // Waits until at least one key event has been pushed (ReadKey on an empty buffer).
  virtual void WaitForKey() = 0;
  // The program has polled KeyPressed back to back with nothing drawn between: it is waiting
  // for a key. Rest the processor briefly; keep the window answering.
  virtual void IdleWait() = 0;
  // Delay(ms): the wait at a sweep end. Keys typed meanwhile stay waiting.
  virtual void Delay(unsigned ms) = 0;

  // InitGraph: open the graphics screen; false when no display can be had.
  virtual bool OpenGraphics() = 0;
  // CloseGraph: back to text mode.
  virtual void CloseGraphics() = 0;

  // Waits until a read of fd will not block, or until a break has been raised, keeping the
  // window answering meanwhile.
  virtual void WaitReadable(int fd) = 0;

  // The program ends with a message the user must still read afterwards (the run-time error
  // report, the graphics error): where the text screen is a screen of its own (the terminal's
  // alternate one), the user's screen comes back now and the message goes there.
  virtual void ShowUserScreen() {}

  // Markers of the acquisition loop: before the sample file is opened, and at the start of each
  // pass. The headless host schedules its scripted keys by them; the real host ignores them.
  virtual void LoopStarts() {}
  virtual void PassStarts() {}
};

// The host in use; installed once at start by main (or by a test). Asked for on every key poll,
// so it is a plain load.
inline Host* InstalledHost = nullptr;
inline Host& CurrentHost() {
  return *InstalledHost;
}
inline void InstallHost(Host* host) {
  InstalledHost = host;
}

}  // namespace platform
