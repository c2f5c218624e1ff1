#include "platform/hosts/real/real_host.h"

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
#include "platform/program_end.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

// Said once an Alt command came as an accented letter (the terminal's meta key sets the eighth
// bit, as xterm does by itself; see the README's Terminals section).
constexpr const char* kAltAsLetterHint = "Alt came as a letter: set xterm's metaSendsEscape";

}  // namespace

RealHost::RealHost() = default;

RealHost::~RealHost() {
  Shutdown();
}

bool RealHost::Start() {
  InstallSignalEndings();
  const char* term = std::getenv("TERM");
  plain_ = IsPlainTerminal(term);
  if (plain_) {
    TerminalUseNoModes();
  } else {
    // The text screen lives on the terminal's alternate screen where it has one.
    ScreenSwitch screen = AlternateScreen(term);
    if (!screen.enter.empty()) AddTerminalMode(screen.enter, screen.leave);
  }
  if (!TerminalOpen()) return false;
  text_view_.SetUtf8(LocaleIsUtf8());
  plain_text_.SetUtf8(LocaleIsUtf8());
  FitTextView();
  // Standard input on the controlling terminal itself (the one terminal whose session is ours):
  // one device, read as the console.
  stdin_is_console_ = tcgetsid(STDIN_FILENO) != -1;
  terminal_ = std::make_unique<TerminalReader>(term ? term : "xterm",
                                               [this](const KeyEvent& event) { Deliver(event); });
  // A source that keeps its own time is followed; a wait for it says how to end it.
  pace_.FollowLiveSources();
  title_.SayBreakEndsWait();
  if (char* folder = getcwd(nullptr, 0)) {
    strip_.SetStartFolder(folder);
    std::free(folder);
  }
  started_ = true;
  return true;
}

void RealHost::Shutdown() {
  NoteProgramEnded();
  sound_.Close();
  connection_.Forget();
  window_.Close();
  if (started_) TerminalRestore();
  started_ = false;
}

// The text screen is drawn from the console's model: each cell at its place, so the terminal
// shows what the model holds at any width. Once the user's screen is back for a closing message,
// the text goes there as written, after what the user's screen holds.
void RealHost::TextClear() {
  if (plain_) return TerminalWrite(plain_text_.Clear());
  if (user_screen_) return TerminalWrite("\x1b[H\x1b[2J");
  TerminalWrite(text_view_.Redraw(Text));
}

void RealHost::TextWrite(std::string_view bytes) {
  if (plain_) return TerminalWrite(plain_text_.Write(bytes));
  if (user_screen_) return TerminalWrite(bytes);
  TerminalWrite(text_view_.Update(Text));
}

void RealHost::TextMoveCursor(int row, int col) {
  if (plain_) return TerminalWrite(plain_text_.MoveCursor(col));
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
  if (user_screen_ || plain_) return;  // a plain terminal keeps the lines it was given
  FitTextView();
  TerminalWrite(text_view_.Redraw(Text));
}

void RealHost::ShowUserScreen() {
  TerminalLeaveModes();
  user_screen_ = true;
}

void RealHost::TypeAhead(std::string_view line) {
  if (terminal_) terminal_->TypeAhead(line);
}

void RealHost::ReadTerminal() {
  terminal_->Read();
  if (terminal_->TakeAltAsLetter() && window_.IsOpen() && title_.hint().empty()) {
    title_.SetHint(kAltAsLetterHint);
    ShowTitle();
  }
}

void RealHost::Present(int64_t now) {
  if (sound_.Clocks(now)) {
    // Held back by the sound's lead: shown when the middle of the samples new in it is heard,
    // so that a step among them is seen at most half a frame from when it is heard.
    const int64_t fresh = samples_ - kept_samples_;
    const int64_t rate = pace_.pacer().pace();
    const int64_t centre = rate > 0 ? fresh * 1'000'000'000 / (2 * rate) : 0;
    delayed_.Keep(Screen, samples_, now + std::max<int64_t>(0, sound_.LeadNs() - centre));
    kept_samples_ = samples_;
    ScreenChanged = false;
    frames_.Shown(now);
    ShowDelayed(now);
    return;
  }
  if (!delayed_.empty()) delayed_.Release(Screen);
  window_.Present(Screen);
  log_.Presented(now, samples_);
  kept_samples_ = samples_;
  Screen.ClearMarks();
  ScreenChanged = false;
  frames_.Shown(now);
}

void RealHost::ShowDelayed(int64_t now) {
  if (delayed_.empty()) return;
  if (!sound_.Clocks(now)) {
    // The sound stopped (off, a wait's end of the device): the picture as it stands, now.
    delayed_.Release(Screen);
    ScreenChanged = true;
    if (window_.Seen()) Present(now);
    return;
  }
  int64_t samples = 0;
  if (const Framebuffer* picture = delayed_.Due(now, &samples)) {
    window_.Present(*picture);
    log_.Presented(now, samples);
  }
}

void RealHost::PresentIfDue(int64_t now, int64_t slack_ns) {
  ShowDelayed(now);
  // An unchanged picture is not shown again: a pause or a long wait costs no frames; nor is
  // one that cannot be seen (the changes wait, marked, until it can).
  if (ScreenChanged && window_.Seen() && frames_.Due(now, slack_ns)) Present(now);
}

void RealHost::Tick(int64_t now) {
  if (now >= next_pump_ns_) LookForEvents();
  ShowDelayed(NowNs());
  LookAtSound();
  LookAtListening();
  // A key just handled shows at once rather than at the next frame's slot.
  if (key_arrived_ && CharactersWaiting() == 0) {
    key_arrived_ = false;
    if (ScreenChanged && window_.Seen()) Present(now);
  }
  PresentIfDue(now, SweepSlack());
}

int64_t RealHost::SweepSlack() {
  return frames_.SweepSlack(pace_.pacer().pace());
}

void RealHost::PollKeys() {
  if (loop_.PollReadsClock()) Tick(NowNs());
}

void RealHost::IdleWait() {
  int64_t now = NowNs();
  if (loop_.LoopRunsOn()) {
    Tick(now);
    return;
  }
  PresentIfDue(now, 0);
  sound_.Waiting();
  LookAtSound();
  // In the window the program waits for a key only in its pause: the title and strip say so.
  if (loop_started_ && window_.IsOpen()) SetPaused(true);
  // Until something comes: no wake-up without an event while the program waits for a key.
  WaitForAny(kNoDeadline);
  WaitEnded(NowNs());
}

// The program waited (the pause, a sweep end's wait, data): the pace goes on from now, and the
// next sweep's drawing time is counted from here.
void RealHost::WaitEnded(int64_t now) {
  pace_.pacer().Restart(now);
  frames_.SweepStarts(now);
}

void RealHost::SetPaused(bool paused) {
  if (title_.paused() == paused) return;
  title_.SetPaused(paused);
  ShowTitle();
}

void RealHost::Delay(unsigned ms) {
  // The pause ends with the sweep end's wait that follows it.
  if (title_.paused()) SetPaused(false);
  int64_t now = NowNs();
  frames_.SweepEnds(now, passes_);
  // A sweep end: the picture holds a whole sweep, the best moment for a frame that is due.
  PresentIfDue(now, 0);
  int64_t deadline = now + static_cast<int64_t>(ms) * kMs;
  if (ms > 0 && unseen_ && Unseen(sound_.Clocks(now))) {
    // Nobody sees the wait: it is kept in the schedule (from when the loop's time says the
    // sweep ended), and slept with the next burst's sleep.
    pace_.pacer().Restart(pace_.pacer().CurrentDueNs() + static_cast<int64_t>(ms) * kMs);
    frames_.SweepStarts(now);
    return;
  }
  if (ms == 0) {
    if (now >= next_pump_ns_) LookForEvents();
    frames_.SweepStarts(now);
    return;
  }
  // Nothing is drawn during the wait: once the picture is shown, sleep until the deadline;
  // keys and window events are taken as they come, and the wait goes on.
  for (;;) {
    now = NowNs();
    if (now >= deadline) break;
    PresentIfDue(now, 0);
    sound_.Waiting();
    LookAtSound();
    WaitForAny(deadline);
  }
  WaitEnded(now);
}

bool RealHost::OpenGraphics() {
  strip_.Attach(HostFacts(), NowNs());
  if (!window_.Open()) {
    const int error = errno;
    WindowFailureFacts facts = GatherWindowFailureFacts(error);
    facts.library_output = window_.library_words();
    NoteSystemFailure(kGraphicsExitCode, "cannot open a window: " + WindowFailureWords(facts));
    return false;
  }
  connection_.Watch(window_.sdl_window());
  int hz = window_.RefreshHz();
  frames_.Start(1'000'000'000 / (hz > 0 ? hz : 60), NowNs());
  title_.Forget();
  ShowTitle();
  return true;
}

void RealHost::CloseGraphics() {
  sound_.Close();
  connection_.Forget();
  window_.Close();
}

void RealHost::LookAtSound() {
  sound_.Idle(pace_);
  if (sound_.TakeNoteChanged()) ShowTitle();
}

void RealHost::ShowTitle() {
  if (!window_.IsOpen()) return;
  // What the title says, the strip says too (the pace, the sound, a wait for data).
  strip_.Refresh(HostFacts(), NowNs(), true);
  if (auto title = title_.Update(pace_, SoundNote())) window_.SetTitle(title->c_str());
}

}  // namespace platform
