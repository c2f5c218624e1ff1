// The real host's waits: each blocks once on everything that can need the host (the window,
// the terminal, the data, a signal) with a timeout at the next deadline (the caller's, the frame
// that falls due, the sound's need, a lone Esc's time, the strip's clock), then takes what came.
#include <algorithm>

#include "platform/console/keyboard_buffer.h"
#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/keys/sdl_keys.h"
#include "platform/hosts/real/real_host.h"
#include "platform/hosts/real/signal_endings.h"
#include "platform/hosts/real/terminal.h"
#include "platform/program_end.h"

namespace platform {

namespace {

// Events are looked for at least this often while the loop runs flat out.
constexpr int64_t kLookEveryNs = 1 * kMs;
// A window system whose connection cannot be waited on (neither X11 nor Wayland): SDL waits on
// the window, and the terminal is looked at after each wait, at least this often.
constexpr int64_t kWindowOnlyWaitNs = 10 * kMs;

// SDL repeats a held key itself on Wayland: while one is held it is pumped at least this often.
constexpr int64_t kHeldKeyLookNs = 10 * kMs;

bool AnyKeyHeld() {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return std::any_of(state, state + count, [](Uint8 down) { return down != 0; });
}

void OnWindowKey(void* host, const SDL_KeyboardEvent& key) {
  static_cast<RealHost*>(host)->Deliver(
      SdlKeyEvent(key.keysym.scancode, key.keysym.sym, key.keysym.mod), key.repeat != 0);
}

}  // namespace

Woken RealHost::WaitForAny(int64_t deadline_ns, int data_fd, int64_t frame_slack_ns) {
  const int64_t now = NowNs();
  Deadline d{deadline_ns};
  if (ScreenChanged && window_.Seen()) d.NotAfter(frames_.next_ns() + frame_slack_ns);
  d.NotAfter(delayed_.NextDueNs());
  d.NotAfter(sound_.IdleDeadlineNs(now));
  // The strip's clock (a stream's time) or a note that goes.
  if (window_.IsOpen()) d.NotAfter(strip_.WakeNs());
  d.NotAfter(window_.WakeNs());
  // A full keyboard buffer leaves the terminal's bytes where they are (a lone Esc too): no wait
  // on them then, or the wait would end at once, again and again.
  const bool room = KeyBufferHasRoom();
  if (const int64_t esc = terminal_->EscDeadlineNs(); esc != 0 && room) d.NotAfter(esc);
  if (terminal_->KeysHeld() && room) d.NotAfter(now);

  WaitSources sources;
  sources.terminal_fd = room ? TerminalFd() : -1;
  sources.data_fd = data_fd;
  Woken woken;
  if (window_.IsOpen()) {
    sources.window_fd = connection_.fd();
    // Events read off the connection already (by a present's sync, say) wait in a queue.
    if (connection_.FlushAndLookQueued()) {
      d.NotAfter(now);
      woken.window = true;
    }
    if (sources.window_fd >= 0 && connection_.PumpWhileKeysHeld() && AnyKeyHeld()) {
      d.NotAfter(now + kHeldKeyLookNs);
      woken.window = true;
    }
    if (sources.window_fd < 0) {
      const int64_t left = std::clamp<int64_t>(d.at - now, 0, kWindowOnlyWaitNs);
      if (!window_.Pump(static_cast<int>((left + kMs - 1) / kMs), OnWindowKey, this)) {
        ProgramEnd(255, Ending::kBreak);
      }
      d.NotAfter(now);  // the terminal and the data: only looked at
    }
  }
  const Woken seen = WaitForEvents(sources, d.at);
  woken.window = woken.window || seen.window;
  woken.terminal = seen.terminal;
  woken.terminal_closed = seen.terminal_closed;
  woken.data = seen.data;
  woken.signal = seen.signal;
  woken.deadline = seen.deadline && !woken.window;
  TakeEvents(woken);
  return woken;
}

void RealHost::LookForEvents() {
  WaitForAny(NowNs(), -1, 0);
}

void RealHost::TakeEvents(const Woken& woken) {
  if (woken.window && window_.IsOpen() && !window_.Pump(0, OnWindowKey, this)) {
    ProgramEnd(255, Ending::kBreak);
  }
  window_.DoDueWork();
  // The terminal hung up with no SIGHUP for us (the program a job of its own, not in the
  // foreground): no key can come from it again, and the user is gone. It ends as the hang-up
  // signal ends it, rather than waiting for ever.
  if (woken.terminal_closed) ProgramEnd(255, Ending::kBreak);
  // Back from a stop, or resized: the terminal may show anything now.
  const bool continued = TerminalTakeContinued();
  if (TakeTerminalResized() || continued) RedrawText();
  if (woken.terminal || woken.signal || terminal_->KeysHeld() || terminal_->EscDeadlineNs() != 0) {
    ReadTerminal();
  }
  if (KeystrokesWaiting() > 0) key_arrived_ = true;
  RefreshStrip();
  next_pump_ns_ = NowNs() + kLookEveryNs;
}

}  // namespace platform
