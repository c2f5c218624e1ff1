/*
 * Keeps two string pointers saying what is being tried, and turns them into one line when a crash
 * signal's handler asks. The writer runs inside the handler, so it builds the text in a stack
 * buffer, with no allocation or stdio.
 */
#include "platform/hosts/real/fault_note.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hosts/real/held_standard_error.h"

namespace platform {

namespace {

const char* volatile g_what = nullptr;
const char* volatile g_try = nullptr;

const char* CrashName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "segmentation fault";
    case SIGBUS:
      return "bus error";
    case SIGILL:
      return "illegal instruction";
    case SIGFPE:
      return "arithmetic fault";
    case SIGABRT:
      return "aborted";
    default:
      return nullptr;
  }
}

// Only calls that are safe in a signal handler from here on.
void Append(char* line, size_t size, size_t* n, const char* text) {
  while (*text != '\0' && *n + 1 < size) line[(*n)++] = *text++;
}

}  // namespace

void SetFaultNote(const char* what, const char* try_instead) {
  // The alternative goes in first because a non-null g_what is what marks a note as set;
  // ClearFaultNote takes them away in the opposite order.
  g_try = try_instead;
  g_what = what;
}

void ClearFaultNote() {
  g_what = nullptr;
  g_try = nullptr;
}

void WriteFaultNote(int sig) {
  const char* what = g_what;
  const char* name = CrashName(sig);
  if (what == nullptr || name == nullptr) return;
  char line[320];
  size_t n = 0;
  Append(line, sizeof line, &n, "lumatrel: ");
  Append(line, sizeof line, &n, what);
  Append(line, sizeof line, &n, " (");
  Append(line, sizeof line, &n, name);
  Append(line, sizeof line, &n, ")");
  if (const char* alternative = g_try) {
    Append(line, sizeof line, &n, "; try ");
    Append(line, sizeof line, &n, alternative);
  }
  // Append stops at 319 characters of 320, so the newline has room even after a cut text.
  line[n++] = '\n';
  const int fd = UserStandardError();
  for (size_t done = 0; done < n;) {
    const ssize_t w = ::write(fd, line + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
}

}  // namespace platform
