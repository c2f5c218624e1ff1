#include "platform/hosts/real/real_host.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console/crt.h"
#include "platform/console/keyboard_buffer.h"
#include "platform/console/text_screen.h"
#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/alternate_screen.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/signal_endings.h"
#include "platform/hosts/real/terminal.h"
#include "platform/hosts/real/terminal_modes.h"
#include "platform/hosts/real/text_view.h"
#include "platform/hosts/real/window_failure.h"
#include "platform/keyboard/host_keys.h"
#include "platform/keyboard/pc_keyboard.h"
#include "platform/keyboard/sdl_keys.h"
#include "platform/program_end.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

// Events are taken at least this often while the loop runs flat out.
constexpr int64_t kPumpEveryNs = 1 * kMs;
// A frame that falls due waits this long beyond a sweep's drawing time for the sweep end.
constexpr int64_t kLateFrameNs = 4 * kMs;
// How long one rest lasts while the program waits for a key.
constexpr int kIdleSliceMs = 10;
// While sound plays, a wait tops the device's queue up with silence at least this often.
constexpr int64_t kSoundSliceNs = 10 * kMs;

void OnWindowKey(void* host, const SDL_KeyboardEvent& key) {
  static_cast<RealHost*>(host)->Deliver(
      SdlKeyEvent(key.keysym.scancode, key.keysym.sym, key.keysym.mod), key.repeat != 0);
}

}  // namespace

RealHost::RealHost() = default;

RealHost::~RealHost() {
  Shutdown();
}

bool RealHost::Start() {
  InstallSignalEndings();
  const char* term = std::getenv("TERM");
  // The text screen lives on the terminal's alternate screen where it has one.
  ScreenSwitch screen = AlternateScreen(term);
  if (!screen.enter.empty()) AddTerminalMode(screen.enter, screen.leave);
  if (!TerminalOpen()) return false;
  text_view_.SetUtf8(LocaleIsUtf8());
  FitTextView();
  // Standard input on the controlling terminal itself (the one terminal whose session is ours):
  // one device, read as the console.
  stdin_is_console_ = tcgetsid(STDIN_FILENO) != -1;
  decoder_ = std::make_unique<TermKeyDecoder>(term ? term : "xterm");
  started_ = true;
  return true;
}

void RealHost::Shutdown() {
  NoteProgramEnded();
  audio_.Close();
  window_.Close();
  if (started_) TerminalRestore();
  started_ = false;
}

// The text screen is drawn from the console's model: each cell at its place, so the terminal
// shows what the model holds at any width. Once the user's screen is back for a closing message,
// the text goes there as written, after what the user's screen holds.
void RealHost::TextClear() {
  if (user_screen_) return TerminalWrite("\x1b[H\x1b[2J");
  TerminalWrite(text_view_.Redraw(Text));
}

void RealHost::TextWrite(std::string_view bytes) {
  if (user_screen_) return TerminalWrite(bytes);
  TerminalWrite(text_view_.Update(Text));
}

void RealHost::TextMoveCursor(int row, int col) {
  if (!user_screen_) return TerminalWrite(text_view_.Update(Text));
  char seq[24];
  int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row + 1, col + 1);
  TerminalWrite(std::string_view(seq, static_cast<size_t>(n)));
}

void RealHost::FitTextView() {
  int rows = kTextRows;
  int cols = kTextColumns;
  TerminalSize(&rows, &cols);  // where the terminal cannot tell, the PC's 80x25
  text_view_.SetSize(rows, cols);
}

void RealHost::RedrawText() {
  if (user_screen_) return;
  FitTextView();
  TerminalWrite(text_view_.Redraw(Text));
}

void RealHost::ShowUserScreen() {
  TerminalLeaveModes();
  user_screen_ = true;
}

void RealHost::Deliver(const KeyEvent& event, bool repeat) {
  if (event.kind != KeyEvent::Kind::kHost) {
    PushKeyEvent(event);
    return;
  }
  const bool steps = event.host == HostKey::kSlower || event.host == HostKey::kFaster;
  // A held F11 would flicker between the two modes.
  if (!repeat || steps) OnHostKey(event.host);
}

// Keys are taken from the terminal only while the keyboard buffer has room; the rest wait in the
// terminal's own queue, so a pasted or typed-ahead name arrives whole.
static bool KeyBufferHasRoom() {
  return KeystrokesWaiting() < kKeyBufferSize;
}

void RealHost::TypeAhead(std::string_view line) {
  for (char c : line) typed_ahead_.push_back(TypedByteEvent(static_cast<uint8_t>(c)));
  typed_ahead_.push_back(BiosKeyEvent(PcKey::kEnter, {}));
}

void RealHost::ReadTerminal() {
  // The terminal's Ctrl+C arrives as SIGINT; it is the break, as Ctrl+Break in the window is.
  if (TakeSignalledBreak()) PushKeyEvent(BiosKeyEvent(PcKey::kPause, {.ctrl = true}));
  while (!typed_ahead_.empty() && KeyBufferHasRoom()) {
    PushKeyEvent(typed_ahead_.front());
    typed_ahead_.pop_front();
  }
  if (!typed_ahead_.empty()) return;  // the terminal's keys come after
  if (KeyBufferHasRoom()) {
    unsigned char bytes[64];
    int n = TerminalReadAvailable(bytes, sizeof bytes);
    if (n > 0) {
      decoder_->Feed(bytes, static_cast<size_t>(n));
      esc_deadline_ns_ = 0;
    }
  }
  while (KeyBufferHasRoom()) {
    auto press = decoder_->Next();
    if (!press) break;
    Deliver(KeyPressEvent(*press));
  }
  // A lone Esc is Esc once no more of a sequence follows within a short wait.
  if (int wait = decoder_->WaitMs(); wait > 0 && KeyBufferHasRoom()) {
    int64_t now = NowNs();
    if (esc_deadline_ns_ == 0) esc_deadline_ns_ = now + wait * kMs;
    if (now >= esc_deadline_ns_) {
      esc_deadline_ns_ = 0;
      if (auto press = decoder_->Flush()) Deliver(KeyPressEvent(*press));
    }
  }
}

void RealHost::PumpAll(int timeout_ms) {
  if (window_.IsOpen()) {
    // The window's events are waited for; the terminal is looked at after each wait.
    if (!window_.Pump(timeout_ms, OnWindowKey, this)) ProgramEnd(255, Ending::kBreak);
  } else if (timeout_ms > 0 && typed_ahead_.empty()) {
    pollfd p{TerminalFd(), POLLIN, 0};
    ::poll(&p, 1, timeout_ms);
  }
  // Back from a stop, or resized: the terminal may show anything now.
  const bool continued = TerminalTakeContinued();
  if (TakeTerminalResized() || continued) RedrawText();
  ReadTerminal();
  if (KeystrokesWaiting() > 0) key_arrived_ = true;
  next_pump_ns_ = NowNs() + kPumpEveryNs;
}

void RealHost::Present(int64_t now) {
  window_.Present(Screen);
  Screen.ClearMarks();
  ScreenChanged = false;
  next_frame_ns_ = std::max(next_frame_ns_ + frame_ns_, now);
}

void RealHost::PresentIfDue(int64_t now, int64_t slack_ns) {
  // An unchanged picture is not shown again: a pause or a long wait costs no frames.
  if (ScreenChanged && window_.IsOpen() && now >= next_frame_ns_ + slack_ns) Present(now);
}

// A sweep drawn in less than a frame ends soon: the frame that falls due waits for the sweep
// end (a Delay) and shows the sweep whole. A longer sweep is shown drawing across, like a beam.
int64_t RealHost::FrameSlack() const {
  return sweep_ns_ < frame_ns_ ? sweep_ns_ + kLateFrameNs : 0;
}

void RealHost::Tick(int64_t now) {
  if (now >= next_pump_ns_) PumpAll(0);
  // A key just handled shows at once rather than at the next frame's slot.
  if (key_arrived_ && CharactersWaiting() == 0) {
    key_arrived_ = false;
    if (ScreenChanged && window_.IsOpen()) Present(now);
  }
  PresentIfDue(now, FrameSlack());
}

void RealHost::PollKeys() {
  // Called once a pass: the clock is read only every 64th call.
  if ((++poll_count_ & 63) != 0) return;
  Tick(NowNs());
}

void RealHost::IdleWait() {
  int64_t now = NowNs();
  if (pass_started_) {
    // Polled twice within one pass that drew nothing (both panels off): the loop is running,
    // not waiting for a key.
    pass_started_ = false;
    Tick(now);
    return;
  }
  PresentIfDue(now, 0);
  FeedSilence();
  PumpAll(kIdleSliceMs);
  WaitEnded(NowNs());
}

void RealHost::SweepEnds(int64_t now) {
  if (sweep_started_ns_ != 0) sweep_ns_ = now - sweep_started_ns_;
}

// The program waited (the pause, a sweep end's wait, data): the pace goes on from now, and the
// next sweep's drawing time is counted from here.
void RealHost::WaitEnded(int64_t now) {
  pacer_.Restart(now);
  sweep_started_ns_ = now;
}

void RealHost::Delay(unsigned ms) {
  int64_t now = NowNs();
  SweepEnds(now);
  // A sweep end: the picture holds a whole sweep, the best moment for a frame that is due.
  PresentIfDue(now, 0);
  int64_t deadline = now + static_cast<int64_t>(ms) * kMs;
  if (ms == 0) {
    if (now >= next_pump_ns_) PumpAll(0);
    sweep_started_ns_ = now;
    return;
  }
  // Nothing is drawn during the wait: once the picture is shown, sleep until the deadline (or
  // a window event), not in slices.
  for (;;) {
    now = NowNs();
    if (now >= deadline) break;
    PresentIfDue(now, 0);
    FeedSilence();
    int64_t wait = deadline - now;
    if (ScreenChanged && next_frame_ns_ > now) wait = std::min(wait, next_frame_ns_ - now);
    if (sound_on_) wait = std::min(wait, kSoundSliceNs);
    PumpAll(static_cast<int>(std::max<int64_t>((wait + kMs - 1) / kMs, 1)));
  }
  WaitEnded(now);
}

bool RealHost::OpenGraphics() {
  if (!window_.Open()) {
    const int error = errno;
    NoteSystemFailure(kGraphicsExitCode,
                      "cannot open a window: " + WindowFailureWords(GatherWindowFailureFacts(error)));
    return false;
  }
  int hz = window_.RefreshHz();
  frame_ns_ = 1'000'000'000 / (hz > 0 ? hz : 60);
  next_frame_ns_ = NowNs();
  shown_title_.clear();
  ShowTitle();
  return true;
}

void RealHost::CloseGraphics() {
  audio_.Close();
  window_.Close();
}

void RealHost::WaitReadable(int fd) {
  constexpr int64_t kNoticeWaitNs = 500 * kMs;
  int64_t started = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    if (r > 0 || (r < 0 && errno != EINTR)) break;
    int64_t now = NowNs();
    if (started == 0) started = now;
    if (!waiting_for_data_ && now - started > kNoticeWaitNs) {
      // A silent pipe: the title says why nothing moves.
      waiting_for_data_ = true;
      ShowTitle();
    }
    // Nothing yet: show the picture and keep the window answering while the data comes.
    PresentIfDue(now, FrameSlack());
    FeedSilence();
    pollfd both[2] = {{fd, POLLIN, 0}, {TerminalFd(), POLLIN, 0}};
    ::poll(both, 2, window_.IsOpen() ? 2 : 10);
    PumpAll(0);
    if (BreakRaised()) break;  // the caller ends the program on it
  }
  if (started == 0) return;
  if (waiting_for_data_) {
    waiting_for_data_ = false;
    ShowTitle();
  }
  pacer_.Restart(NowNs());
}

}  // namespace platform
