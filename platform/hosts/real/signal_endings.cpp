#include "platform/hosts/real/signal_endings.h"

#include <signal.h>
#include <unistd.h>

#include "platform/hosts/ending_signals.h"
#include "platform/hosts/real/event_wait.h"
#include "platform/hosts/real/fault_note.h"
#include "platform/hosts/real/terminal.h"

namespace platform {

namespace {

volatile sig_atomic_t g_break = 0;
volatile sig_atomic_t g_watchdog = 0;  // the break's second is running
volatile sig_atomic_t g_ended = 0;
volatile sig_atomic_t g_resized = 0;

constexpr unsigned kBreakGraceSeconds = 1;

// Every other signal is held while a handler runs, so two endings never interleave.
void Handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigfillset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// The terminal back, then the signal's own default action (termination, a core dump), which
// runs once the handler returns.
void EndAsTheSignalWould(int sig) {
  TerminalRestore();
  WriteFaultNote(sig);
  signal(sig, SIG_DFL);
  raise(sig);
}

void EndAsBreak(int) {
  TerminalRestore();
  _exit(255);
}

void OnInterrupt(int) {
  g_break = 1;
  NoteSignal();
  if (!g_watchdog) {
    g_watchdog = 1;
    alarm(kBreakGraceSeconds);
  }
}

// The break's second is over and the program is still running (a display that does not
// answer): the break ends it from here.
void OnAlarm(int sig) {
  if (!g_watchdog) {
    EndAsTheSignalWould(sig);
    return;
  }
  if (!g_ended) TerminalWrite("^C\r\n");
  EndAsBreak(sig);
}

// The terminal back, then the stop itself, here in the handler. Without job control (a process
// group with no shell of the session to continue it, as a tmux session's command is) the kernel
// drops the stop and the raise returns at once; stopped or not, the program goes on from here with
// the terminal taken back, rather than running on in the user's cooked mode.
void OnStop(int) {
  TerminalRestore();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  Handle(SIGTSTP, OnStop);
  TerminalResume();
}

void OnContinue(int) {
  Handle(SIGTSTP, OnStop);
  TerminalResume();
  NoteSignal();
}

void OnResize(int) {
  g_resized = 1;
  NoteSignal();
}

}  // namespace

void InstallSignalEndings() {
  PrepareSignalWake();
  // SIGALRM and SIGPIPE among them are taken over below.
  for (int sig : kEndingSignals) Handle(sig, EndAsTheSignalWould);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Handle(sig, EndAsTheSignalWould);
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) Handle(sig, EndAsBreak);
  Handle(SIGINT, OnInterrupt);
  Handle(SIGALRM, OnAlarm);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  Handle(SIGWINCH, OnResize);
  // A terminal or display that went away shows up as a failed write, not as an end.
  signal(SIGPIPE, SIG_IGN);
}

bool TakeSignalledBreak() {
  if (!g_break) return false;
  g_break = 0;
  return true;
}

bool TakeTerminalResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

void NoteProgramEnded() {
  g_ended = 1;
}

}  // namespace platform
