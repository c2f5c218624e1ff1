// The one interface a host implements: what the console, graphics and file services need from
// the machine they run on. Three hosts implement it, each in a room of its own under
// platform/hosts/ and made of parts (docs/ARCHITECTURE.md): the real host (terminal + SDL2
// window), the headless host (memory only, for tests and the replay tool) and the browser host
// (the web page). The program never sees it.
//
// Presenting frames: the drawing operations write platform::Screen (graph/framebuffer.h), mark
// every band of 8 rows they write in (Screen.BandDrawn), and set platform::ScreenChanged.
// Nothing is drawn while a host call runs, so inside any of the calls below the screen holds a
// consistent picture; a host shows it from there, at moments of its own choosing, and clears
// ScreenChanged once it has. A host that shows only what changed clears the marks too
// (Screen.ClearMarks()) each time it shows the screen: a row outside the marked bands is then as
// that host last showed it (starting graphics marks every band); a marked row may hold what was
// shown already. Delay(ms) is called at every sweep end (even Delay(0)), just before the panels
// are cleared: the best moment for a frame that is due.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pass_hooks.h"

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
  // Called by every ReadKey, and by KeyPressed from the pass in Hooks.poll_from on (every call
  // unless the host sets a later one), so it must be cheap when nothing has arrived.
  virtual void PollKeys() = 0;
  // The program waits for a key: ReadKey on an empty buffer, or KeyPressed polled back to back
  // with nothing drawn between. Rest briefly (or until a key arrives), keeping the window
  // answering; the caller polls again and calls back while nothing has come.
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

  // Whether standard input is the console's own device (the controlling terminal): its reads are
  // then console line reads (console_device.h), and the terminal's bytes stay keys.
  virtual bool StandardInputIsConsole() const { return false; }

  // The program ends with a message the user must still read afterwards (the run-time error
  // report, the graphics error): where the text screen is a screen of its own (the terminal's
  // alternate one), the user's screen comes back now and the message goes there.
  virtual void ShowUserScreen() {}

  // The acquisition loop's markers (platform::LoopStarts and PassStarts): before the sample file
  // is opened, and at the start of a pass: each pass from the one in Hooks.call_from on (every
  // pass unless the host sets a later one). The real host paces the loop there.
  virtual void LoopStarts() {}
  virtual void PassStarts() {}

  // The name the system knows a file by, for the name the program opens it by: the program's
  // bytes as they are, unless the host's typing and files differ in character set (the page
  // types the PC's bytes, its file system takes UTF-8).
  virtual std::string SystemFileName(std::string_view name) const { return std::string(name); }
  // The file services' first read from a handle: where the samples come from. `name` is the
  // system's name of what was opened (empty for standard input); `regular` tells a regular file,
  // which keeps no time of its own, from a pipe, FIFO, terminal or device, which do.
  virtual void InputBegins(std::string_view /*name*/, bool /*regular*/) {}
  // Right after InputBegins, for a regular file the file services opened: its handle. The host
  // may move its position from inside its own calls (never during a read), to the start of one
  // of the program's 128-byte reads: seeking.
  virtual void SeekableInput(int /*handle*/) {}
  // After each successful read of the samples: the bytes it brought (n may be 0, the end).
  virtual void SamplesRead(const uint8_t* /*data*/, int /*n*/) {}
  // A stream source (not a regular file) filled the file services' buffer with one system read;
  // the program's reads are served from it until it is empty. What a host can see of a source
  // that keeps its own time.
  struct SourceRefill {
    int fd = -1;
    int64_t got = 0;       // bytes the read brought (at least 1)
    int64_t pending = -1;  // bytes the source held just before the read; -1: it cannot tell
    int64_t capacity = 0;  // what it holds when full: a pipe's capacity, else the buffer's size
    bool waited = false;   // it was empty, and the read waited until these bytes came
    bool ended = false;    // its writer has gone: nothing follows what it still holds
  };
  virtual void SourceRefilled(const SourceRefill& /*refill*/) {}
  // The sample the program takes in a pass, once a pass, in order: a byte of the data, or, with
  // `ended`, none (the data has ended; the value the program goes on with is not the data's).
  virtual void SampleTaken(uint8_t /*sample*/, bool /*ended*/) {}
};

// The host in use; installed once at start by main (or by a test). Asked for on every key poll,
// so it is a plain load.
inline Host* InstalledHost = nullptr;
inline Host& CurrentHost() {
  return *InstalledHost;
}
// A host starts with its hooks called every pass (pass_hooks.h).
inline void InstallHost(Host* host) {
  InstalledHost = host;
  Hooks.call_from = 0;
  Hooks.poll_from = 0;
}

}  // namespace platform
