// A regular file: the program's own read, except just past the end, where the end stands for a
// few milliseconds before the file is asked again (a file that grows still plays on, in order).
#include <cstdint>

#include "platform/sources/dos_errors.h"
#include "platform/sources/dos_stats.h"
#include "platform/sources/source_kinds.h"
#include "platform/sources/system_read.h"

namespace platform {

namespace {

// Past the end, the file is asked for new bytes at most this often; the reads between deliver
// the end at once, as the file would.
constexpr int64_t kEndLookNs = 4'000'000;

class FileSource : public Source {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  bool Regular() const override { return true; }

  int Read(uint8_t* buffer, int count, int* got) override {
    if (end_look_ns_ != 0 && MonotonicNs() < end_look_ns_) return 0;
    ssize_t n;
    if (int error = ReadRetrying(fd_, buffer, static_cast<size_t>(count), &n)) {
      return DosErrorFromErrno(error);
    }
    ++DosSystemReads;
    end_look_ns_ = n == 0 ? MonotonicNs() + kEndLookNs : 0;
    *got = static_cast<int>(n);
    return 0;
  }

  // Its end, if it stood there, is looked for again at the next read.
  void Moved() override { end_look_ns_ = 0; }

 private:
  int fd_;
  int64_t end_look_ns_ = 0;  // at its end: when to ask it again (0: not at it)
};

}  // namespace

std::unique_ptr<Source> MakeFileSource(int fd) {
  return std::make_unique<FileSource>(fd);
}

}  // namespace platform
