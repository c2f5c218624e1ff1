#include "platform/files/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console/console_device.h"
#include "platform/console/crt.h"
#include "platform/files/dos_stats.h"
#include "platform/host.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

// What each descriptor opened here is. Regular files never block, so they keep a plain read;
// everything else waits for readiness first.
enum class Kind : uint8_t { kNotOpenedHere, kRegular, kStream };

struct Handle {
  Kind kind = Kind::kNotOpenedHere;
  bool told = false;  // the host knows what this handle reads
  std::string name;
};

std::vector<Handle> g_handles;

Handle& Record(int handle) {
  if (static_cast<size_t>(handle) >= g_handles.size()) g_handles.resize(handle + 1);
  return g_handles[handle];
}

Kind KindOf(int handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= g_handles.size()) return Kind::kNotOpenedHere;
  return g_handles[handle].kind;
}

void Remember(int handle, Kind kind, const char* name = "") {
  Handle& h = Record(handle);
  h.kind = kind;
  h.told = false;
  h.name = name;
}

// The host learns at the first read what the samples come from (it paces a file, not a pipe).
void TellHost(int handle, Kind kind) {
  Handle& h = Record(handle);
  if (h.told) return;
  h.told = true;
  bool regular = kind == Kind::kRegular;
  if (kind == Kind::kNotOpenedHere) {
    struct stat st;
    regular = fstat(handle, &st) == 0 && S_ISREG(st.st_mode);
  }
  CurrentHost().InputBegins(h.name, regular);
  if (kind == Kind::kRegular) CurrentHost().SeekableInput(handle);
}

bool IsStandardHandle(int handle) {
  return handle >= 0 && handle <= 2;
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

}  // namespace

int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosNoFreeHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDosDriveNotReady;
    case EIO:
      return kDosReadFault;
    default:
      return kDosGeneralFailure;
  }
}

namespace {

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
  Kind kind = S_ISREG(st.st_mode) ? Kind::kRegular : Kind::kStream;
  if (kind == Kind::kRegular) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
      return CloseWith(fd, DosErrorFromErrno(errno));
    }
  }
  fd = AboveStandardHandles(fd);
  if (fd < 0) return DosErrorFromErrno(errno);

  Remember(fd, kind, name);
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
  int code = OpenForReading(name, handle);
  return code == 0 ? 0 : NotedFailure(name, code);
}

int DosRead(int handle, uint8_t* buffer, int count, int* got) {
  ++DosReadCalls;
  *got = 0;
  Kind kind = KindOf(handle);
  if (kind == Kind::kNotOpenedHere) {
    if (!IsStandardHandle(handle) || fcntl(handle, F_GETFD) < 0) return kDosInvalidHandle;
  }
  if (count <= 0) return 0;
  TellHost(handle, kind);
  if (handle == 0 && kind == Kind::kNotOpenedHere && CurrentHost().StandardInputIsConsole()) {
    *got = ReadConsoleDevice(buffer, count);
    CurrentHost().SamplesRead(buffer, *got);
    return 0;
  }

  ssize_t n;
  if (kind == Kind::kRegular) {
    do {
      n = read(handle, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
  } else {
    // Streams opened here are non-blocking; standard input is not (its file description is
    // shared with other processes), so the wait comes first for both.
    for (;;) {
      CurrentHost().WaitReadable(handle);
      CheckBreak();  // the wait ended on a break
      n = read(handle, buffer, static_cast<size_t>(count));
      if (n >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) break;
    }
  }
  if (n < 0) return NotedFailure(g_handles[handle].name, DosErrorFromErrno(errno));
  *got = static_cast<int>(n);
  CurrentHost().SamplesRead(buffer, *got);
  return 0;
}

int DosClose(int handle) {
  if (IsStandardHandle(handle)) return 0;
  if (KindOf(handle) == Kind::kNotOpenedHere) return kDosInvalidHandle;
  Remember(handle, Kind::kNotOpenedHere);
  // On Linux the descriptor is gone even when close reports EINTR; retrying could close another.
  if (close(handle) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
  return 0;
}

}  // namespace platform
