/*
 * Sorts signals between two handlers that share static storage. OnBreak raises a flag and writes
 * one byte to a pipe, so both a polling loop and a blocked wait notice it; OnEnding unlinks the
 * noted path and lets the signal take its default effect. CatchRenderEndings makes the pipe before
 * any handler that writes to it, and sets the break signals last, so OnBreak wins for a signal in
 * both sets.
 */
#include "platform/hosts/render/render_endings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "platform/hosts/ending_signals.h"

namespace platform {

namespace {

volatile std::sig_atomic_t g_break = 0;
int g_break_pipe[2] = {-1, -1};
char g_unfinished[4096];
volatile std::sig_atomic_t g_has_unfinished = 0;

void OnBreak(int) {
  g_break = 1;
  const int saved = errno;
  const char byte = 1;
  if (g_break_pipe[1] >= 0) (void)!::write(g_break_pipe[1], &byte, 1);
  errno = saved;
}

void OnEnding(int sig) {
  if (g_has_unfinished) ::unlink(g_unfinished);
  // The signal stays blocked while its handler runs, so the raised one is pending and ends the
  // process on return.
  std::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Every other signal is held while a handler runs, so two endings never interleave.
void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

void CatchRenderEndings() {
  if (g_break_pipe[0] < 0 && ::pipe2(g_break_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_break_pipe[0] = g_break_pipe[1] = -1;
  }
  for (int sig : kEndingSignals) Handle(sig, OnEnding);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Handle(sig, OnEnding);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Handle(sig, OnBreak);
}

const volatile std::sig_atomic_t* RenderBreak() {
  return &g_break;
}

int RenderBreakFd() {
  return g_break_pipe[0];
}

void SetUnfinishedFile(const char* path) {
  // The flag is down while the buffer changes, so a handler never reads a half-copied name.
  g_has_unfinished = 0;
  if (!path || std::strlen(path) >= sizeof g_unfinished) return;
  std::memcpy(g_unfinished, path, std::strlen(path) + 1);
  g_has_unfinished = 1;
}

}  // namespace platform
