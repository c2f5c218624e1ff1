// A stream (a pipe, FIFO, socket, terminal line or device): reads are served from a buffer that
// one system read fills with what the source holds (up to a pipe's capacity), so the program gets
// the same bytes in the same order, a whole read's worth wherever that much has come. An empty
// buffer waits for readiness (the window answering), and the host sees each refill: what a host
// can see of a source that keeps its own time.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/console/crt.h"
#include "platform/host.h"
#include "platform/sources/dos_errors.h"
#include "platform/sources/dos_stats.h"
#include "platform/sources/source_kinds.h"
#include "platform/sources/source_probe.h"
#include "platform/sources/system_read.h"

namespace platform {

namespace {

// The buffer: a pipe's capacity, within these bounds.
constexpr int64_t kLeastBuffer = 64 * 1024;
constexpr int64_t kMostBuffer = 1024 * 1024;

class StreamSource : public Source {
 public:
  explicit StreamSource(int fd) : fd_(fd) {}

  int Read(uint8_t* buffer, int count, int* got) override {
    if (pos_ == end_) {
      if (int code = Refill()) return code;
    }
    const size_t n = std::min(static_cast<size_t>(count), end_ - pos_);
    std::memcpy(buffer, buffer_.data() + pos_, n);
    pos_ += n;
    *got = static_cast<int>(n);
    return 0;
  }

 private:
  // Fills the empty buffer with one read of what the source holds, waiting while it holds
  // nothing. At the source's end the buffer stays empty.
  int Refill() {
    // The writer may change the pipe's capacity at any time.
    const int64_t pipe = PipeCapacity(fd_);
    if (buffer_.empty()) {
      buffer_.resize(static_cast<size_t>(std::clamp(pipe, kLeastBuffer, kMostBuffer)));
    }
    pos_ = end_ = 0;
    Host::SourceRefill refill;
    refill.fd = fd_;
    refill.capacity = pipe > 0 ? pipe : static_cast<int64_t>(buffer_.size());
    for (;;) {
      // What is there is read at once. A source that cannot tell, or holds nothing (or has
      // ended), is waited for first: standard input stays blocking (its file description is
      // shared with other processes), so it is read only once it is known to be ready.
      refill.pending = SourcePending(fd_);
      if (refill.pending <= 0) {
        CurrentHost().WaitReadable(fd_);
        CheckBreak();  // the wait ended on a break
        if (refill.pending == 0) refill.waited = true;
      }
      ssize_t n;
      const int error = ReadRetrying(fd_, buffer_.data(), buffer_.size(), &n);
      if (error == EAGAIN || error == EWOULDBLOCK) continue;
      if (error != 0) return DosErrorFromErrno(error);
      ++DosSystemReads;
      if (n == 0) return 0;
      end_ = static_cast<size_t>(n);
      refill.got = n;
      refill.ended = SourceEnded(fd_);
      CurrentHost().SourceRefilled(refill);
      return 0;
    }
  }

  int fd_;
  // Bytes [pos_, end_) not yet delivered.
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
};

}  // namespace

std::unique_ptr<Source> MakeStreamSource(int fd) {
  return std::make_unique<StreamSource>(fd);
}

}  // namespace platform
