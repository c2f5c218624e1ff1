#include "platform/hosts/real/window_failure.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Opening a window takes several descriptors at once (the connection, the library's own pipes
// and files), and the library's own report never says that was the cause: with fewer than this
// many free, that was it.
constexpr int kWindowDescriptors = 8;

bool DescriptorsExhausted(int error_at_failure) {
  if (error_at_failure == EMFILE || error_at_failure == ENFILE) return true;
  int spare[kWindowDescriptors];
  int taken = 0;
  while (taken < kWindowDescriptors) {
    const int fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) break;
    spare[taken++] = fd;
  }
  const bool exhausted = taken < kWindowDescriptors && (errno == EMFILE || errno == ENFILE);
  for (int i = 0; i < taken; ++i) close(spare[i]);
  return exhausted;
}

}  // namespace

std::string WindowFailureWords(const WindowFailureFacts& facts) {
  if (facts.descriptors_exhausted) return "too many open files";
  if (!facts.display_set && !facts.wayland_set && !facts.driver_chosen) {
    return "DISPLAY is not set";
  }
  // SDL says only this when no driver could connect.
  const bool no_connection = facts.library_error.empty() ||
                             facts.library_error == "No available video device" ||
                             facts.library_error.find("not available") != std::string::npos;
  if (no_connection && facts.display_set && !facts.wayland_set) {
    return "no X server answers at DISPLAY=" + facts.display;
  }
  if (!facts.library_error.empty()) return facts.library_error;
  return facts.library_output.empty() ? "the window system refused" : facts.library_output;
}

WindowFailureFacts GatherWindowFailureFacts(int error_at_failure) {
  WindowFailureFacts facts;
  facts.display_set = IsSet("DISPLAY");
  facts.wayland_set = IsSet("WAYLAND_DISPLAY");
  facts.driver_chosen = IsSet("SDL_VIDEODRIVER");
  facts.descriptors_exhausted = DescriptorsExhausted(error_at_failure);
  if (facts.display_set) facts.display = std::getenv("DISPLAY");
  facts.library_error = SDL_GetError();
  return facts;
}

}  // namespace platform
