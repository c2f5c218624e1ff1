/*
 * Swaps descriptor 2 for a memory file during an object's lifetime and puts it back at the end. A
 * shared atomic holds the descriptor that reaches the user meanwhile, so lines meant for them
 * bypass the hold.
 */
#include "platform/hosts/real/held_standard_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace platform {

namespace {

std::atomic<int> g_user_fd{STDERR_FILENO};
int g_depth = 0;  // holds in force, the outermost one saving the user's

constexpr off_t kTailBytes = 4096;  // enough for any one line worth telling

int OpenHoldingFile() {
  int fd = ::memfd_create("lumatrel-held-stderr", MFD_CLOEXEC);
  if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

}  // namespace

HeldStandardError::HeldStandardError() {
  // Numbered 3 or higher, so the copy never takes a standard descriptor's place.
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  held_ = OpenHoldingFile();
  if (saved_ < 0 || held_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
    return;
  }
  // Only the outermost hold saved the user's descriptor; a nested one saved the outer hold's file.
  if (g_depth++ == 0) g_user_fd.store(saved_);
}

HeldStandardError::~HeldStandardError() {
  if (saved_ >= 0) {
    ::dup2(saved_, STDERR_FILENO);
    if (--g_depth == 0) g_user_fd.store(STDERR_FILENO);
    ::close(saved_);
  }
  if (held_ >= 0) ::close(held_);
}

std::string HeldStandardError::LastLine() const {
  if (held_ < 0) return "";
  struct stat st {};
  if (::fstat(held_, &st) != 0 || st.st_size <= 0) return "";
  const off_t start = st.st_size > kTailBytes ? st.st_size - kTailBytes : 0;
  std::string tail(static_cast<size_t>(st.st_size - start), '\0');
  // pread leaves alone the file offset that descriptor 2 shares, so later writes still append.
  const ssize_t n = ::pread(held_, tail.data(), tail.size(), start);
  if (n <= 0) return "";
  tail.resize(static_cast<size_t>(n));
  size_t end = tail.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return "";
  // For "a\nbc\n" end is 3 and the break before it is at 1, so the line starts at 2: "bc".
  size_t begin = tail.find_last_of("\r\n", end);
  begin = begin == std::string::npos ? 0 : begin + 1;
  std::string line;
  for (size_t i = begin; i <= end; ++i) {
    const unsigned char c = static_cast<unsigned char>(tail[i]);
    if (c >= 0x20 && c != 0x7F) line += static_cast<char>(c);
  }
  return line;
}

int UserStandardError() {
  return g_user_fd.load();
}

}  // namespace platform
