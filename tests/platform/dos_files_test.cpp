#include "platform/sources/dos_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/program_end.h"
#include "platform/sources/dos_stats.h"
#include "platform/sources/source_probe.h"
#include "platform/system_failure.h"
#include "tests/support/null_host.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Only the readiness wait and the refills matter here.
using PollingHost = NullHost;

// Starts `body` in a forked child, which exits with what it returns. The alarm turns a hang
// into a failure.
pid_t StartChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    _exit(body());
  }
  return pid;
}

// The child's exit code, or 128 + the signal that ended it.
int ChildCode(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `body` in a forked child and gives its exit code.
int InChild(const std::function<int()>& body) {
  return ChildCode(StartChild(body));
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

Bytes Counting(int n) {
  Bytes bytes(n);
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

// One DosRead of up to 128 bytes; the bytes it delivered, and its code.
struct ReadResult {
  int code;
  Bytes bytes;
};
ReadResult Read128(int handle) {
  uint8_t buffer[128];
  int got = -1;
  int code = DosRead(handle, buffer, 128, &got);
  return {code, Bytes(buffer, buffer + (got > 0 ? got : 0))};
}

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumatrel-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    InstallHost(&host_);
  }
  void TearDown() override {
    InstallHost(nullptr);  // host_ is gone with the fixture
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      names.insert(entry.path().lexically_relative(dir_).string());
    }
    return names;
  }

  fs::path dir_;
  PollingHost host_;
};

TEST(DosErrorFromErrno, MapsEachSystemError) {
  const struct {
    int error;
    int dos;
  } cases[] = {
      {ENOENT, 2},   {ENOTDIR, 3},     {ENAMETOOLONG, 3}, {ELOOP, 3},  {EMFILE, 4},
      {ENFILE, 4},   {EACCES, 5},      {EPERM, 5},        {EISDIR, 5}, {EBADF, 6},
      {ENXIO, 152},  {ENODEV, 152},    {ENOMEDIUM, 152},  {EIO, 161},  {ENOMEM, 162},
      {EINVAL, 162}, {EOVERFLOW, 162}, {ESTALE, 162},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.error), c.dos) << std::strerror(c.error);
  }
}

TEST_F(DosFilesTest, FailedOpensGiveTheirCodeAndTouchNothing) {
  WriteFile(Path("file"), {1, 2, 3});
  fs::create_directory(Path("dir"));
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  fs::create_symlink("nowhere", Path("dangling"));

  const struct {
    std::string name;
    int code;
  } cases[] = {
      {"missing", kDosFileNotFound},
      {"dir/missing", kDosFileNotFound},
      {"dangling", kDosFileNotFound},
      {"file ", kDosFileNotFound},  // no trimming: "file" exists, "file " does not
      {" file", kDosFileNotFound},
      {"nodir/missing", kDosPathNotFound},
      {"nodir/deeper/missing", kDosPathNotFound},
      {"dir/nodir/missing", kDosPathNotFound},
      {"missing/", kDosPathNotFound},
      {"dir/missing/", kDosPathNotFound},
      {"file/", kDosPathNotFound},
      {"file/x", kDosPathNotFound},
      {"loop1", kDosPathNotFound},
      {"loop1/x", kDosPathNotFound},
      {std::string(300, 'a'), kDosPathNotFound},
      {"dir", kDosAccessDenied},
      {"dir/", kDosAccessDenied},
      {"dir/.", kDosAccessDenied},
  };
  const std::set<std::string> before = Listing();
  for (const auto& c : cases) {
    int handle = -1;
    EXPECT_EQ(DosOpenRead(Path(c.name).c_str(), &handle), c.code) << '"' << c.name << '"';
    EXPECT_EQ(Listing(), before) << '"' << c.name << '"';
  }
}

TEST_F(DosFilesTest, FailedOpensKeepTheSystemsWordsForTheirCode) {
  WriteFile(Path("file"), {1});
  fs::create_directory(Path("dir"));
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  const struct {
    std::string name;
    std::string words;
  } cases[] = {
      {"missing", "No such file or directory"},
      {"nodir/missing", "No such file or directory"},
      {"dir", "Is a directory"},
      {"file/x", "Not a directory"},
      {"loop1", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    int handle = -1;
    const std::string path = Path(c.name);
    const int code = DosOpenRead(path.c_str(), &handle);
    ASSERT_NE(code, 0) << c.name;
    EXPECT_EQ(TakeSystemFailure(code), path + ": " + c.words);
    EXPECT_EQ(TakeSystemFailure(code), "") << "kept after it was taken";
  }
  // Words belong to the ending they explain: another code ends with none, and forgets them.
  int handle = -1;
  DosOpenRead(Path("missing").c_str(), &handle);
  EXPECT_EQ(TakeSystemFailure(kGraphicsExitCode), "");
  EXPECT_EQ(TakeSystemFailure(kDosFileNotFound), "");
}

TEST_F(DosFilesTest, RelativeNamesAreLookedUpFromTheWorkingDirectory) {
  fs::create_directory(Path("dir"));
  WriteFile(Path("dir/here"), {42});
  const std::string dir = dir_.string();
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"missing", kDosFileNotFound},
      {"dir/missing", kDosFileNotFound},
      {"nodir/missing", kDosPathNotFound},
      {"dir", kDosAccessDenied},
      {"dir/here", 0},
  };
  for (const auto& c : cases) {
    int code = InChild([&] {
      if (chdir(dir.c_str()) != 0) return 200;
      int handle = -1;
      return DosOpenRead(c.name, &handle);
    });
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST_F(DosFilesTest, UnreadableFileIsAccessDenied) {
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  WriteFile(Path("locked"), {1});
  WriteFile(Path("open"), {1});
  ASSERT_EQ(chmod(Path("locked").c_str(), 0), 0);
  const std::string locked = Path("locked");
  const std::string readable = Path("open");
  int code = InChild([&] {
    // Root reads past permissions: become nobody first.
    if (geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 200;
    }
    int handle = -1;
    // The sibling opening shows the directory is reachable, so the 5 is the file's own.
    if (DosOpenRead(readable.c_str(), &handle) != 0) return 201;
    return DosOpenRead(locked.c_str(), &handle);
  });
  EXPECT_NE(code, 200) << "could not drop to uid/gid 65534";
  EXPECT_NE(code, 201) << "the temporary directory is not reachable for uid 65534";
  EXPECT_EQ(code, kDosAccessDenied);
}

TEST_F(DosFilesTest, NoFreeDescriptorIsNoFreeHandle) {
  WriteFile(Path("file"), {1});
  const std::string file = Path("file");
  int code = InChild([&] {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 200;
    limit.rlim_cur = 32;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 200;
    int last = -1;
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) last = fd;
    int handle = -1;
    int exhausted = DosOpenRead(file.c_str(), &handle);
    // With descriptors free again the same open succeeds: one for the file, two for the pipe
    // through which the sanitizers' runtime reads memory when it checks the new source's type.
    for (int fd = last; fd > last - 3 && fd >= 0; --fd) close(fd);
    if (DosOpenRead(file.c_str(), &handle) != 0) return 201;
    return exhausted;
  });
  EXPECT_NE(code, 201) << "the open failed with a descriptor free";
  EXPECT_EQ(code, kDosNoFreeHandle);
}

TEST_F(DosFilesTest, UnixSocketNameIsDriveNotReady) {
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = Path("socket");
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  int handle = -1;
  EXPECT_EQ(DosOpenRead(path.c_str(), &handle), kDosDriveNotReady);
  close(s);
}

TEST_F(DosFilesTest, OpenedFileIsReadOnlyCloseOnExecAndAboveTheStandardHandles) {
  WriteFile(Path("file"), {1});
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
  EXPECT_GT(handle, 2);
  int status = fcntl(handle, F_GETFL);
  EXPECT_EQ(status & O_ACCMODE, O_RDONLY);
  EXPECT_EQ(status & O_NONBLOCK, 0) << "a regular file keeps a plain blocking read";
  EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, FileTakingStandardInputsPlaceMovesAboveIt) {
  WriteFile(Path("file"), {5, 6});
  const std::string file = Path("file");
  int code = InChild([&] {
    close(0);
    int handle = -1;
    if (DosOpenRead(file.c_str(), &handle) != 0) return 200;
    if (handle <= 2) return 201;
    if (fcntl(0, F_GETFD) != -1) return 202;  // nothing left behind on 0
    return DosClose(handle);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(DosFilesTest, ReadsComeInPiecesOfAtMost128) {
  const struct {
    int size;
    std::vector<int> reads;
  } cases[] = {
      {0, {0, 0}}, {1, {1, 0}}, {128, {128, 0}}, {130, {128, 2, 0, 0}}, {300, {128, 128, 44, 0}},
  };
  for (const auto& c : cases) {
    const Bytes content = Counting(c.size);
    WriteFile(Path("file"), content);
    int handle = -1;
    ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
    Bytes delivered;
    for (int expected : c.reads) {
      ReadResult r = Read128(handle);
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(static_cast<int>(r.bytes.size()), expected) << "file of " << c.size;
      delivered.insert(delivered.end(), r.bytes.begin(), r.bytes.end());
    }
    EXPECT_EQ(delivered, content);
    EXPECT_EQ(DosClose(handle), 0);
  }
  EXPECT_EQ(host_.waits, 0) << "regular files need no readiness wait";
}

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// What a pipe holding `held` bytes delivers, read by reads of 128 through a FIFO opened here:
// the sizes of the reads, and one system read for all of them.
TEST_F(DosFilesTest, StreamReadsAreServedFromOneSystemRead) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("fifo").c_str(), &handle), 0);
  int writer = open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const int64_t capacity = PipeCapacity(writer);
  ASSERT_GT(capacity, 4096);
  const struct {
    int held;
    std::vector<int> reads;
  } cases[] = {
      {1, {1}},
      {128, {128}},
      {300, {128, 128, 44}},
      {static_cast<int>(capacity), std::vector<int>(capacity / 128, 128)},
  };
  for (const auto& c : cases) {
    const Bytes content = Counting(c.held);
    ASSERT_EQ(write(writer, content.data(), content.size()), c.held);
    host_.refills.clear();
    const long system_reads = DosSystemReads;
    Bytes delivered;
    for (int expected : c.reads) {
      ReadResult r = Read128(handle);
      EXPECT_EQ(r.code, 0);
      ASSERT_EQ(static_cast<int>(r.bytes.size()), expected) << "pipe of " << c.held;
      delivered.insert(delivered.end(), r.bytes.begin(), r.bytes.end());
    }
    EXPECT_EQ(delivered, content);
    EXPECT_EQ(DosSystemReads - system_reads, 1) << "pipe of " << c.held;
    ASSERT_EQ(host_.refills.size(), 1u) << "pipe of " << c.held;
    const Host::SourceRefill& refill = host_.refills[0];
    EXPECT_EQ(refill.fd, handle);
    EXPECT_EQ(refill.got, c.held);
    EXPECT_EQ(refill.pending, c.held);
    EXPECT_EQ(refill.capacity, capacity);
    EXPECT_FALSE(refill.waited) << "the bytes were there";
    EXPECT_FALSE(refill.ended) << "the writer is still there";
  }
  EXPECT_EQ(host_.waits, 0);
  close(writer);
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, RefillOfAnEmptyStreamSaysItWaited) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("fifo").c_str(), &handle), 0);
  int writer = open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  host_.before_wait = [writer](int) {
    (void)!write(writer, "live", 4);
    return true;
  };
  EXPECT_EQ(Read128(handle).bytes, (Bytes{'l', 'i', 'v', 'e'}));
  ASSERT_EQ(host_.refills.size(), 1u);
  EXPECT_TRUE(host_.refills[0].waited);
  EXPECT_EQ(host_.refills[0].pending, 0);
  EXPECT_EQ(host_.refills[0].got, 4);
  EXPECT_FALSE(host_.refills[0].ended);
  // The writer's last bytes are told as the end's; then the wait returns at once and the read
  // brings nothing, and no refill is told.
  host_.before_wait = nullptr;
  (void)!write(writer, "!", 1);
  close(writer);
  EXPECT_EQ(Read128(handle).bytes, Bytes{'!'});
  ASSERT_EQ(host_.refills.size(), 2u);
  EXPECT_TRUE(host_.refills[1].ended);
  EXPECT_TRUE(Read128(handle).bytes.empty());
  EXPECT_EQ(host_.refills.size(), 2u);
  EXPECT_EQ(DosClose(handle), 0);
}

// Past the end of a regular file the reads deliver the end without asking the file each time;
// bytes added later still come, in order, after a few milliseconds at most.
TEST_F(DosFilesTest, PastTheEndOfAFileNewBytesAreLookedForAFewHundredTimesASecond) {
  WriteFile(Path("file"), Counting(130));
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
  EXPECT_EQ(Read128(handle).bytes.size(), 128u);
  EXPECT_EQ(Read128(handle).bytes.size(), 2u);
  const long system_reads = DosSystemReads;
  const int64_t started = MonotonicNs();
  long reads = 0;
  while (MonotonicNs() - started < 40'000'000) {
    ASSERT_TRUE(Read128(handle).bytes.empty());
    ++reads;
  }
  const int64_t elapsed_ms = (MonotonicNs() - started) / 1'000'000;
  EXPECT_GT(reads, 1000);
  EXPECT_LE(DosSystemReads - system_reads, elapsed_ms / 4 + 2) << reads << " reads";

  const Bytes more = {200, 201, 202};
  int appender = open(Path("file").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(appender, 0);
  ASSERT_EQ(write(appender, more.data(), more.size()), 3);
  close(appender);
  Bytes later;
  for (const int64_t start = MonotonicNs();
       later.empty() && MonotonicNs() - start < 1'000'000'000;) {
    later = Read128(handle).bytes;
  }
  EXPECT_EQ(later, more);
  EXPECT_TRUE(Read128(handle).bytes.empty());
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, LineEndsAndEndOfFileBytesPassUnchanged) {
  const Bytes content = {13, 10, 26, 0, 255, 13, 13, 10, 26, 26, 10, 13};
  WriteFile(Path("file"), content);
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
  ReadResult r = Read128(handle);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.bytes, content);
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, ZeroCountReadsNothing) {
  WriteFile(Path("file"), {1, 2});
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
  uint8_t buffer[2] = {0, 0};
  int got = -1;
  EXPECT_EQ(DosRead(handle, buffer, 0, &got), 0);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(Read128(handle).bytes, (Bytes{1, 2})) << "the zero read moved the position";
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, NamesAreHandedOverLiterally) {
  const std::vector<std::string> names = {
      "with blank",  " leading blank", "trailing blank ", "double\"quote",  "single'quote",
      "semi;colon",  "star*",          "question?",       "$(touch pwned)", "`touch pwned`",
      "back\\slash", "\xff\xfe\x80",   "tab\tname",       "new\nline",      "-dash",
      "~tilde",      "<in >out",       "|pipe &amp",      "#hash",          "%percent%",
      "..dots",      "\x01\x7f",
  };
  std::set<std::string> created;
  for (const std::string& name : names) {
    WriteFile(Path(name), Bytes(name.begin(), name.end()));
    created.insert(name);
  }
  for (const std::string& name : names) {
    int handle = -1;
    ASSERT_EQ(DosOpenRead(Path(name).c_str(), &handle), 0) << '"' << name << '"';
    EXPECT_EQ(Read128(handle).bytes, Bytes(name.begin(), name.end())) << '"' << name << '"';
    EXPECT_EQ(DosClose(handle), 0);
  }
  EXPECT_EQ(Listing(), created);
}

TEST_F(DosFilesTest, FifoWithNoWriterOpensAtOnce) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const std::string fifo = Path("fifo");
  int code = InChild([&] {
    int handle = -1;
    int open_code = DosOpenRead(fifo.c_str(), &handle);
    if (open_code != 0) return open_code;
    return DosClose(handle);
  });
  EXPECT_NE(code, 128 + SIGALRM) << "the open waited for a writer";
  EXPECT_EQ(code, 0);
}

TEST_F(DosFilesTest, FifoReadWaitsForDataAndReadsOnAfterItsEnd) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const std::string fifo = Path("fifo");
  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  pid_t pid = StartChild([&] {
    close(to_parent[0]);
    close(to_child[1]);
    PollingHost host;
    InstallHost(&host);
    int handle = -1;
    if (DosOpenRead(fifo.c_str(), &handle) != 0) return 200;
    (void)!write(to_parent[1], "o", 1);
    // No writer may have come yet: this read waits until the parent's data is there.
    ReadResult first = Read128(handle);
    if (first.code != 0 || first.bytes != Bytes{'a', 'b', 'c'}) return 201;
    if (host.waits > 0 && host.last_fd != handle) return 202;
    ReadResult end = Read128(handle);
    if (end.code != 0 || !end.bytes.empty()) return 203;
    (void)!write(to_parent[1], "e", 1);
    char go;
    if (read(to_child[0], &go, 1) != 1) return 204;
    ReadResult later = Read128(handle);
    if (later.code != 0 || later.bytes != Bytes{'d', 'e'}) return 205;
    return DosClose(handle);
  });
  close(to_parent[1]);
  close(to_child[0]);
  auto write_fifo = [&](const char* text) {
    // Non-blocking: should the child be gone, there is no reader and this fails at once.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    (void)!write(fd, text, std::strlen(text));
    close(fd);
  };
  char note;
  if (read(to_parent[0], &note, 1) == 1) write_fifo("abc");
  if (read(to_parent[0], &note, 1) == 1) {
    write_fifo("de");
    (void)!write(to_child[1], "g", 1);
  }
  close(to_parent[0]);
  close(to_child[1]);
  EXPECT_EQ(ChildCode(pid), 0) << "(128 + n: ended by signal n)";
}

TEST_F(DosFilesTest, StreamReadWaitsAgainWhenWokenWithNothingToRead) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("fifo").c_str(), &handle), 0);
  int writer = open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  host_.before_wait = [writer](int call) {
    if (call == 1) return false;
    (void)!write(writer, "x", 1);
    return true;
  };
  ReadResult r = Read128(handle);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.bytes, Bytes{'x'});
  EXPECT_EQ(host_.waits, 2);
  close(writer);
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, CharacterDeviceReadWaitsForReadiness) {
  const struct {
    const char* name;
    size_t got;
  } cases[] = {{"/dev/null", 0}, {"/dev/zero", 128}};
  for (const auto& c : cases) {
    host_.waits = 0;
    int handle = -1;
    ASSERT_EQ(DosOpenRead(c.name, &handle), 0) << c.name;
    ReadResult r = Read128(handle);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_EQ(r.bytes, Bytes(c.got, 0)) << c.name;
    EXPECT_EQ(host_.waits, 1) << c.name;
    EXPECT_EQ(host_.last_fd, handle) << c.name;
    EXPECT_EQ(DosClose(handle), 0);
  }
}

TEST_F(DosFilesTest, StandardInputIsReadOnceReadyAndStaysBlocking) {
  int code = InChild([] {
    int p[2];
    if (pipe(p) != 0 || dup2(p[0], 0) != 0) return 200;
    close(p[0]);
    if (write(p[1], "hi", 2) != 2) return 200;
    PollingHost host;
    InstallHost(&host);
    // Bytes that are there are read without a wait; an empty pipe is waited for.
    ReadResult data = Read128(0);
    if (data.code != 0 || data.bytes != Bytes{'h', 'i'}) return 201;
    if (host.waits != 0) return 202;
    host.before_wait = [&](int) {
      close(p[1]);
      return true;
    };
    ReadResult end = Read128(0);
    if (end.code != 0 || !end.bytes.empty()) return 203;
    if (host.waits != 1 || host.last_fd != 0) return 204;
    if (fcntl(0, F_GETFL) & O_NONBLOCK) return 205;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(DosFilesTest, ClosingTheStandardHandlesLeavesThemOpen) {
  int code = InChild([] {
    for (int fd = 0; fd <= 2; ++fd) {
      if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) return 200;
    }
    for (int fd = 0; fd <= 2; ++fd) {
      if (DosClose(fd) != 0) return 201;
      if (fcntl(fd, F_GETFD) < 0) return 210 + fd;
    }
    return 0;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(DosFilesTest, ClosedOrForeignHandlesAreInvalid) {
  WriteFile(Path("file"), {1});
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
  EXPECT_EQ(DosClose(handle), 0);
  EXPECT_EQ(fcntl(handle, F_GETFD), -1) << "the descriptor stayed open";
  EXPECT_EQ(DosClose(handle), kDosInvalidHandle);
  EXPECT_EQ(Read128(handle).code, kDosInvalidHandle);

  // A descriptor someone else opened (the window's, say) is not the program's to use.
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(Read128(p[0]).code, kDosInvalidHandle);
  EXPECT_EQ(DosClose(p[0]), kDosInvalidHandle);
  EXPECT_NE(fcntl(p[0], F_GETFD), -1);
  close(p[0]);
  close(p[1]);

  EXPECT_EQ(DosClose(-1), kDosInvalidHandle);
  EXPECT_EQ(Read128(-1).code, kDosInvalidHandle);
}

TEST_F(DosFilesTest, DeletedFileKeepsReading) {
  const Bytes content = Counting(10);
  WriteFile(Path("file"), content);
  int handle = -1;
  ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
  ASSERT_EQ(unlink(Path("file").c_str()), 0);
  ReadResult r = Read128(handle);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.bytes, content);
  EXPECT_EQ(DosClose(handle), 0);
}

TEST_F(DosFilesTest, TruncatedFileEndsAtItsNewEnd) {
  const struct {
    int read_first;
    off_t new_size;
    size_t then_got;
  } cases[] = {{1, 0, 0}, {1, 10, 0}, {0, 0, 0}, {0, 3, 3}};
  for (const auto& c : cases) {
    WriteFile(Path("file"), Counting(130));
    int handle = -1;
    ASSERT_EQ(DosOpenRead(Path("file").c_str(), &handle), 0);
    if (c.read_first) {
      EXPECT_EQ(Read128(handle).bytes.size(), 128u);
    }
    ASSERT_EQ(truncate(Path("file").c_str(), c.new_size), 0);
    ReadResult r = Read128(handle);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.bytes.size(), c.then_got) << "cut to " << c.new_size;
    EXPECT_EQ(Read128(handle).bytes.size(), 0u);
    EXPECT_EQ(DosClose(handle), 0);
  }
}

TEST_F(DosFilesTest, ReadErrorIsReadFault) {
  // Offset 0 of a process's own memory is never mapped: reading it fails with EIO.
  int handle = -1;
  if (DosOpenRead("/proc/self/mem", &handle) != 0) GTEST_SKIP() << "no /proc";
  EXPECT_EQ(Read128(handle).code, kDosReadFault);
  EXPECT_EQ(DosClose(handle), 0);
}

// The lease holder lets go as soon as it is asked to.
int g_leased_fd = -1;
volatile sig_atomic_t g_lease_broken = 0;
void ReleaseLease(int) {
  fcntl(g_leased_fd, F_SETLEASE, F_UNLCK);
  g_lease_broken = 1;
}

TEST_F(DosFilesTest, FileUnderAnotherProcesssLeaseOpensOnceReleased) {
  WriteFile(Path("file"), {9});
  const std::string file = Path("file");
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t pid = StartChild([&] {
    close(ready[0]);
    close(done[1]);
    struct sigaction action {};
    action.sa_handler = ReleaseLease;
    sigaction(SIGIO, &action, nullptr);
    g_leased_fd = open(file.c_str(), O_RDONLY);
    char lease = fcntl(g_leased_fd, F_SETLEASE, F_WRLCK) == 0 ? 'l' : 'n';
    (void)!write(ready[1], &lease, 1);
    char note;
    while (read(done[0], &note, 1) < 0 && errno == EINTR) {
    }
    return g_lease_broken ? 0 : 1;
  });
  close(ready[1]);
  close(done[0]);
  char result = 0;
  ASSERT_EQ(read(ready[0], &result, 1), 1);
  int handle = -1;
  int code = result == 'l' ? DosOpenRead(file.c_str(), &handle) : -1;
  close(done[1]);
  close(ready[0]);
  int child = ChildCode(pid);
  if (result != 'l') GTEST_SKIP() << "leases are not available here";
  EXPECT_EQ(code, 0);
  if (code == 0) {
    EXPECT_EQ(Read128(handle).bytes, Bytes{9});
    EXPECT_EQ(DosClose(handle), 0);
  }
  EXPECT_EQ(child, 0) << "the lease was never asked for";
}

}  // namespace
}  // namespace platform
