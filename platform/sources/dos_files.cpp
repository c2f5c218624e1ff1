#include "platform/sources/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sources/dos_stats.h"
#include "platform/sources/source_kinds.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

// What each handle reads. A standard handle is looked at once, at its first read; one that is
// not open is remembered as invalid.
struct Handle {
  std::unique_ptr<Source> source;  // none: not opened here (or invalid)
  bool invalid = false;
  bool told = false;  // the host knows what this handle reads
  std::string name;
};

std::vector<Handle> g_handles;

Handle& Record(int handle) {
  if (static_cast<size_t>(handle) >= g_handles.size()) g_handles.resize(handle + 1);
  return g_handles[handle];
}

Handle* Opened(int handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= g_handles.size()) return nullptr;
  Handle& h = g_handles[static_cast<size_t>(handle)];
  return h.source || h.invalid ? &h : nullptr;
}

void Remember(int handle, std::unique_ptr<Source> source, const char* name = "") {
  Handle& h = Record(handle);
  h = Handle{};
  h.invalid = !source;
  h.source = std::move(source);
  h.name = name;
}

bool IsStandardHandle(int handle) {
  return handle >= 0 && handle <= 2;
}

std::unique_ptr<Source> SourceFor(int fd, const struct stat& st) {
  return S_ISREG(st.st_mode) ? MakeFileSource(fd) : MakeStreamSource(fd);
}

// A standard handle, at its first read: the console's own device, a regular file, a stream, or
// not open at all (none).
std::unique_ptr<Source> StandardSource(int handle) {
  if (fcntl(handle, F_GETFD) < 0) return nullptr;
  if (handle == 0 && CurrentHost().StandardInputIsConsole()) return MakeConsoleSource();
  struct stat st;
  if (fstat(handle, &st) != 0) return MakeStreamSource(handle);
  return SourceFor(handle, st);
}

// The host learns at the first read what the samples come from (it paces a file, not a pipe).
void TellHost(int handle, Handle& h) {
  if (h.told) return;
  h.told = true;
  const bool regular = h.source->Regular();
  CurrentHost().InputBegins(h.name, regular);
  // Standard input's file description is shared with other processes: it is not moved.
  if (regular && !IsStandardHandle(handle)) CurrentHost().SeekableInput(handle);
}

int OpenRetrying(const char* name, int flags) {
  int fd;
  do {
    fd = open(name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsRegularFile(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

// A missing name is "file not found" only when the directory it would be in exists.
int MissingNameError(const char* name) {
  std::string path(name);
  if (!path.empty() && path.back() == '/') return kDosPathNotFound;
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat st;
  if (stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kDosFileNotFound;
  return kDosPathNotFound;
}

// The standard handles may be taken by the file when the process was started without them;
// the file moves above them so that closing it never looks like closing standard input.
int AboveStandardHandles(int fd) {
  if (!IsStandardHandle(fd)) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  int error = errno;
  close(fd);
  if (moved < 0) errno = error;
  return moved;
}

int CloseWith(int fd, int result) {
  close(fd);
  return result;
}

int OpenForReading(const char* name, int* handle) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
  // Non-blocking, so a FIFO with no writer (or a line waiting for carrier) opens at once; what
  // kind of file the name is can only be known without a race once it is open.
  int fd = OpenRetrying(name, kFlags | O_NONBLOCK);
  if (fd < 0 && errno == EWOULDBLOCK && IsRegularFile(name)) {
    // Another process holds a lease and has been asked to let go; a plain open waits for that.
    fd = OpenRetrying(name, kFlags);
  }
  if (fd < 0) return errno == ENOENT ? MissingNameError(name) : DosErrorFromErrno(errno);

  struct stat st;
  if (fstat(fd, &st) != 0) return CloseWith(fd, DosErrorFromErrno(errno));
  if (S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return kDosAccessDenied;
  }
  if (S_ISREG(st.st_mode)) {
    // Regular files never block: a plain read of what the program asks for.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
      return CloseWith(fd, DosErrorFromErrno(errno));
    }
  }
  fd = AboveStandardHandles(fd);
  if (fd < 0) return DosErrorFromErrno(errno);

  Remember(fd, SourceFor(fd, st), name);
  *handle = fd;
  return 0;
}

// What the system said, for the closing line: the program's own report names only a code.
int NotedFailure(const std::string& name, int code) {
  NoteSystemFailure(code, (name.empty() ? "standard input" : name) + ": " + std::strerror(errno));
  return code;
}

}  // namespace

int DosOpenRead(const char* name, int* handle) {
  const std::string system_name = CurrentHost().SystemFileName(name);
  int code = OpenForReading(system_name.c_str(), handle);
  return code == 0 ? 0 : NotedFailure(system_name, code);
}

int DosRead(int handle, uint8_t* buffer, int count, int* got) {
  ++DosReadCalls;
  *got = 0;
  Handle* h = Opened(handle);
  if (h == nullptr) {
    if (!IsStandardHandle(handle)) return kDosInvalidHandle;
    Remember(handle, StandardSource(handle));
    h = &g_handles[static_cast<size_t>(handle)];
  }
  if (h->invalid) return kDosInvalidHandle;
  if (count <= 0) return 0;
  TellHost(handle, *h);
  // errno is still the failed read's.
  if (int code = h->source->Read(buffer, count, got)) return NotedFailure(h->name, code);
  CurrentHost().SamplesRead(buffer, *got);
  return 0;
}

void DosHandleMoved(int handle) {
  if (Handle* h = Opened(handle); h != nullptr && h->source) h->source->Moved();
}

void ForgetStandardHandles() {
  for (size_t fd = 0; fd <= 2 && fd < g_handles.size(); ++fd) g_handles[fd] = Handle{};
}

int DosClose(int handle) {
  if (IsStandardHandle(handle)) return 0;
  if (Opened(handle) == nullptr) return kDosInvalidHandle;
  g_handles[static_cast<size_t>(handle)] = Handle{};
  // On Linux the descriptor is gone even when close reports EINTR; retrying could close another.
  if (close(handle) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
  return 0;
}

}  // namespace platform
