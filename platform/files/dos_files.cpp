#include "platform/files/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console/console_device.h"
#include "platform/console/crt.h"
#include "platform/files/dos_stats.h"
#include "platform/files/source_probe.h"
#include "platform/host.h"
#include "platform/system_failure.h"

namespace platform {

namespace {

// What each handle reads. Regular files never block, so they keep a plain read of what the
// program asks for; streams are read through a buffer that one system read fills with what is
// there, and wait for readiness when it is empty. A standard handle is looked at once, at its
// first read.
enum class Kind : uint8_t { kNotOpenedHere, kRegular, kStream, kConsole, kInvalid };

// Past the end of a regular file, the file is asked for new bytes at most this often; the reads
// between deliver the end at once, as the file would.
constexpr int64_t kEndLookNs = 4'000'000;
// A stream's buffer: a pipe's capacity, within these bounds.
constexpr int64_t kLeastBuffer = 64 * 1024;
constexpr int64_t kMostBuffer = 1024 * 1024;

struct Handle {
  Kind kind = Kind::kNotOpenedHere;
  bool told = false;  // the host knows what this handle reads
  std::string name;
  int64_t end_look_ns = 0;  // a regular file at its end: when to ask it again (0: not at it)
  // A stream's buffer: bytes [pos, end) not yet delivered.
  std::vector<uint8_t> buffer;
  size_t pos = 0;
  size_t end = 0;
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
  h = Handle{};
  h.kind = kind;
  h.name = name;
}

int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool IsStandardHandle(int handle) {
  return handle >= 0 && handle <= 2;
}

// A standard handle, at its first read: the console's own device, a regular file, a stream, or
// not open at all.
Kind StandardKind(int handle) {
  if (fcntl(handle, F_GETFD) < 0) return Kind::kInvalid;
  if (handle == 0 && CurrentHost().StandardInputIsConsole()) return Kind::kConsole;
  struct stat st;
  return fstat(handle, &st) == 0 && S_ISREG(st.st_mode) ? Kind::kRegular : Kind::kStream;
}

// The host learns at the first read what the samples come from (it paces a file, not a pipe).
void TellHost(int handle, Handle& h) {
  if (h.told) return;
  h.told = true;
  CurrentHost().InputBegins(h.name, h.kind == Kind::kRegular);
  // Standard input's file description is shared with other processes: it is not moved.
  if (h.kind == Kind::kRegular && !IsStandardHandle(handle)) CurrentHost().SeekableInput(handle);
}

int ReadRetrying(int fd, uint8_t* buffer, size_t count, ssize_t* n) {
  do {
    *n = read(fd, buffer, count);
  } while (*n < 0 && errno == EINTR);
  return *n < 0 ? errno : 0;
}

// A regular file: the program's own read, except just past the end, where the end stands for a
// few milliseconds before the file is asked again (a file that grows still plays on, in order).
int ReadRegular(int fd, Handle& h, uint8_t* buffer, int count, int* got) {
  if (h.end_look_ns != 0 && NowNs() < h.end_look_ns) return 0;
  ssize_t n;
  if (int error = ReadRetrying(fd, buffer, static_cast<size_t>(count), &n)) {
    return DosErrorFromErrno(error);
  }
  ++DosSystemReads;
  h.end_look_ns = n == 0 ? NowNs() + kEndLookNs : 0;
  *got = static_cast<int>(n);
  return 0;
}

// Fills an empty stream buffer with one read of what the source holds, waiting (the window
// answering) while it holds nothing. At the source's end the buffer stays empty.
int RefillStream(int fd, Handle& h) {
  // The writer may change the pipe's capacity at any time.
  const int64_t pipe = PipeCapacity(fd);
  if (h.buffer.empty()) {
    h.buffer.resize(static_cast<size_t>(std::clamp(pipe, kLeastBuffer, kMostBuffer)));
  }
  h.pos = h.end = 0;
  Host::SourceRefill refill;
  refill.fd = fd;
  refill.capacity = pipe > 0 ? pipe : static_cast<int64_t>(h.buffer.size());
  for (;;) {
    // What is there is read at once. A source that cannot tell, or holds nothing (or has
    // ended), is waited for first: standard input stays blocking (its file description is
    // shared with other processes), so it is read only once it is known to be ready.
    refill.pending = SourcePending(fd);
    if (refill.pending <= 0) {
      CurrentHost().WaitReadable(fd);
      CheckBreak();  // the wait ended on a break
      if (refill.pending == 0) refill.waited = true;
    }
    ssize_t n;
    const int error = ReadRetrying(fd, h.buffer.data(), h.buffer.size(), &n);
    if (error == EAGAIN || error == EWOULDBLOCK) continue;
    if (error != 0) return DosErrorFromErrno(error);
    ++DosSystemReads;
    if (n == 0) return 0;
    h.end = static_cast<size_t>(n);
    refill.got = n;
    refill.ended = SourceEnded(fd);
    CurrentHost().SourceRefilled(refill);
    return 0;
  }
}

int ReadStream(int fd, Handle& h, uint8_t* buffer, int count, int* got) {
  if (h.pos == h.end) {
    if (int code = RefillStream(fd, h)) return code;
  }
  const size_t n = std::min(static_cast<size_t>(count), h.end - h.pos);
  std::memcpy(buffer, h.buffer.data() + h.pos, n);
  h.pos += n;
  *got = static_cast<int>(n);
  return 0;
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
    if (!IsStandardHandle(handle)) return kDosInvalidHandle;
    kind = StandardKind(handle);
    Remember(handle, kind);
  }
  if (kind == Kind::kInvalid) return kDosInvalidHandle;
  if (count <= 0) return 0;
  Handle& h = g_handles[static_cast<size_t>(handle)];
  TellHost(handle, h);
  int code = 0;
  switch (kind) {
    case Kind::kConsole:
      *got = ReadConsoleDevice(buffer, count);
      break;
    case Kind::kRegular:
      code = ReadRegular(handle, h, buffer, count, got);
      break;
    default:
      code = ReadStream(handle, h, buffer, count, got);
      break;
  }
  // errno is still the failed read's.
  if (code != 0) return NotedFailure(h.name, code);
  CurrentHost().SamplesRead(buffer, *got);
  return 0;
}

void DosHandleMoved(int handle) {
  if (handle >= 0 && static_cast<size_t>(handle) < g_handles.size()) {
    g_handles[static_cast<size_t>(handle)].end_look_ns = 0;
  }
}

void ForgetStandardHandles() {
  for (size_t fd = 0; fd <= 2 && fd < g_handles.size(); ++fd) g_handles[fd] = Handle{};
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
