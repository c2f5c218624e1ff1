#include "platform/console/crt.h"

#include "platform/console/console_device.h"
#include "platform/console/keyboard_buffer.h"
#include "platform/console/text_screen.h"
#include "platform/host.h"
#include "platform/ops/ops_log.h"
#include "platform/program_end.h"

namespace platform {

namespace {

bool g_scan_pending = false;  // the second half of an extended key is due
char g_pending_scan = 0;

// After a Ctrl+Break, the next key read or console output ends the program.
void BreakExit() {
  ClearBreak();
  DiscardKeys();
  g_scan_pending = false;
  WriteText("^C");
  WriteLineEnd();
  ProgramEnd(255, Ending::kBreak);
}

// Out of KeyPressed's way, which runs every pass and then needs no stack frame.
[[gnu::noinline]] bool KeyAfterIdle() {
  Host& host = CurrentHost();
  host.IdleWait();
  host.PollKeys();
  return !KeyBufferEmpty();
}

}  // namespace

void CheckBreak() {
  if (BreakRaised()) BreakExit();
}

int CharactersWaiting() {
  int n = g_scan_pending ? 1 : 0;
  // KeystrokesWaiting counts strokes; an extended one yields two characters.
  return n + KeystrokesWaiting() + ExtendedStrokesWaiting();
}

void ResetConsole() {
  g_scan_pending = false;
  ResetConsoleDevice();
  ResetKeyboard();
  KeyPollsInARow = 0;
  Text.Clear();
}

}  // namespace platform

using namespace platform;

void ClrScr() {
  Text.Clear();
  CurrentHost().TextClear();
}

void WriteText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    Text.Put(c);
    out.push_back(c);
    if (Text.col == 0) out += "\r\n";  // wrapped past the last column
  }
  CurrentHost().TextWrite(out);
  CheckBreak();
}

void WriteLineEnd() {
  Text.NewLine();
  CurrentHost().TextWrite("\r\n");
  CheckBreak();
}

// Every key poll and read lets the host take the keys that have arrived first, as the PC's
// keyboard interrupt would have, also while the second half of an extended key is due; the
// loop's poll only as often as the host asks (pass_hooks.h).
bool KeyPressed() {
  if (Hooks.passes >= Hooks.poll_from) [[unlikely]]
    CurrentHost().PollKeys();
  if (g_scan_pending || !KeyBufferEmpty()) return true;
  // Polled back to back with nothing drawn between: the program is waiting for a key.
  if (++KeyPollsInARow > 1) return KeyAfterIdle();
  return false;
}

char ReadKey() {
  char c;
  Host& host = CurrentHost();
  host.PollKeys();
  if (g_scan_pending) {
    g_scan_pending = false;
    c = g_pending_scan;
  } else {
    while (KeyBufferEmpty()) {
      host.IdleWait();
      host.PollKeys();
    }
    Keystroke k = PopKeystroke();
    c = static_cast<char>(k.ascii);
    if (k.ascii == 0) {
      g_scan_pending = true;
      g_pending_scan = static_cast<char>(k.scan);
    }
  }
  CheckBreak();
  return c;
}

void Delay(unsigned ms) {
  if (OpsLog) LogOp("Delay %u", ms);
  NoteActivity();
  CurrentHost().Delay(ms);
}
