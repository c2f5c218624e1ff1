// The sample source and the run-time error exit, through the whole program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/graph/graph.h"
#include "platform/sources/dos_stats.h"
#include "tests/program/replay_fixture.h"

using namespace testing_support;

namespace {

// The samples the program took, pass by pass, read back from the trace's PutPixel rows.
std::vector<int> SamplesDrawn(const std::string& ops) {
  std::vector<int> samples;
  for (const auto& line : OpsStartingWith(ops, "PutPixel ")) {
    int x, y, c;
    if (std::sscanf(line.c_str(), "PutPixel %d %d %d", &x, &y, &c) == 3 && y >= 200) {
      samples.push_back(y - 200);
    }
  }
  return samples;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(SampleSource, EmptyFileGives26FromTheFirstSample) {
  TempFile f("");
  auto o = Replay(Script(f.path(), 5));
  EXPECT_EQ(SamplesDrawn(o.result.ops), (std::vector<int>{26, 26, 26, 26, 26}));
  // Every sample after the end asks the operating system once more.
  EXPECT_EQ(platform::DosReadCalls, 5);
}

TEST(SampleSource, A130ByteFileComesIn128And2ThenEndOfFile) {
  std::string bytes;
  for (int i = 0; i < 130; ++i) bytes.push_back(static_cast<char>(i % 250));
  TempFile f(bytes);
  auto o = Replay(Script(f.path(), 128));
  EXPECT_EQ(platform::DosReadCalls, 1);
  EXPECT_EQ(Scope.SampleFile.end, 128);
  o = Replay(Script(f.path(), 130));
  EXPECT_EQ(platform::DosReadCalls, 2);
  EXPECT_EQ(Scope.SampleFile.end, 2);
  o = Replay(Script(f.path(), 133));
  auto drawn = SamplesDrawn(o.result.ops);
  ASSERT_EQ(drawn.size(), 133u);
  for (int i = 0; i < 130; ++i) ASSERT_EQ(drawn[i], i % 250) << i;
  EXPECT_EQ(std::vector<int>(drawn.begin() + 130, drawn.end()), (std::vector<int>{26, 26, 26}));
  EXPECT_EQ(platform::DosReadCalls, 5);
}

TEST(SampleSource, ControlBytesInsideTheFileAreOrdinarySamples) {
  TempFile f(Bytes({7, 13, 10, 26, 0, 9}));
  auto o = Replay(Script(f.path(), 7));
  EXPECT_EQ(SamplesDrawn(o.result.ops), (std::vector<int>{7, 13, 10, 26, 0, 9, 26}));
}

TEST(SampleSource, EmptyNameReadsStandardInputAndLeavesItOpen) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  ASSERT_EQ(write(pipefd[1], "\x80\x81\x82", 3), 3);
  close(pipefd[1]);
  int saved = dup(STDIN_FILENO);
  dup2(pipefd[0], STDIN_FILENO);
  close(pipefd[0]);
  auto o = Replay(Script("", 5, {{5, "q"}}));
  int still_open = fcntl(STDIN_FILENO, F_GETFD);
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_EQ(o.result.ended, "quit");
  EXPECT_EQ(SamplesDrawn(o.result.ops), (std::vector<int>{128, 129, 130, 26, 26}));
  EXPECT_EQ(Scope.SampleFile.handle, 0);
  EXPECT_FALSE(Scope.SampleFile.open);
  EXPECT_NE(still_open, -1);
}

TEST(SampleSource, TheFileIsClosedAfterTheQuitKey) {
  TempFile f("abc");
  auto o = Replay(Script(f.path(), 10, {{2, "q"}}));
  EXPECT_EQ(o.result.ended, "quit");
  EXPECT_EQ(o.result.status, 0);
  EXPECT_EQ(o.result.passes, 2);
  int handle = Scope.SampleFile.handle;
  EXPECT_GT(handle, 2);
  EXPECT_FALSE(Scope.SampleFile.open);
  EXPECT_EQ(fcntl(handle, F_GETFD), -1);  // released
}

struct OpenFailure {
  const char* what;
  std::string (*name)(const TempFile&);
  int code;
};

class FailedOpen : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(FailedOpen, StopsWithTheReportWhileGraphicsAreOn) {
  TempFile f("x");
  std::string name = GetParam().name(f);
  auto o = Replay(Script(name, 100));
  char expected[64];
  std::snprintf(expected, sizeof expected, "Runtime error %03d at 0000:04A7.\r\n", GetParam().code);
  EXPECT_EQ(o.out, expected);
  EXPECT_EQ(o.result.ended, "error");
  EXPECT_EQ(o.result.status, GetParam().code);
  EXPECT_EQ(o.result.passes, 0);
  EXPECT_TRUE(platform::GraphicsOn());  // nothing switched back to text mode
  EXPECT_FALSE(Scope.SampleFile.open);
  EXPECT_EQ(Scope.SampleFile.handle, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FailedOpen,
    ::testing::Values(
        OpenFailure{"missing_file", [](const TempFile& f) { return f.dir() + "/none.voc"; }, 2},
        OpenFailure{"missing_dir", [](const TempFile& f) { return f.dir() + "/no/none.voc"; }, 3},
        OpenFailure{"directory", [](const TempFile& f) { return f.dir(); }, 5},
        OpenFailure{"trailing_blank", [](const TempFile& f) { return f.path() + " "; }, 2}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(SampleSource, AnUnreadableFileIsAccessDenied) {
  TempFile f("x");
  chmod(f.path().c_str(), 0);
  chmod(f.dir().c_str(), 0755);
  // Root reads everything; the child becomes an ordinary user first.
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    auto o = Replay(Script(f.path(), 10));
    bool ok = o.out == "Runtime error 005 at 0000:04A7.\r\n" && o.result.status == 5;
    _exit(ok ? 0 : 101);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SampleSource, ALongNameIsHandedOverWhole) {
  // A name past 79 characters names this file and no other.
  std::string long_name(100, 'n');
  TempFile f("\x40", long_name);
  TempFile decoy("\x20", long_name.substr(0, 79));
  auto o = Replay(Script(f.path(), 1));
  EXPECT_EQ(SamplesDrawn(o.result.ops), (std::vector<int>{0x40}));
}

}  // namespace

// What the hosts are told of each pass's sample: the data's bytes in order (26 among them, a
// byte like any other), then the end, marked, once a pass.
class SampleWatchingHost : public platform::HeadlessHost {
 public:
  SampleWatchingHost(const std::string& name, long passes)
      : HeadlessHost(Typed(name), passes, true) {}
  void SampleTaken(uint8_t sample, bool ended) override {
    taken.push_back(ended ? -1 : sample);
    drawn_before.push_back(PassesStarted());
  }
  std::vector<int> taken;          // -1: the end
  std::vector<long> drawn_before;  // the passes started when it was told

 private:
  static std::vector<platform::ScriptedKey> Typed(const std::string& line) {
    std::vector<platform::ScriptedKey> keys;
    for (char c : line) {
      keys.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {static_cast<uint8_t>(c), 0}}});
    }
    keys.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {13, 0x1C}}});
    return keys;
  }
};

TEST(SampleSource, TellsTheHostEachPassesSampleAndTheEnd) {
  std::string bytes = Bytes({26, 0, 255, 128});
  for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<char>(i));  // across two reads
  TempFile f(bytes);
  SampleWatchingHost host(f.path(), 210);
  replay::RunOn(host);
  ASSERT_EQ(host.taken.size(), 210u);
  for (size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(host.taken[i], static_cast<uint8_t>(bytes[i])) << i;
  }
  for (size_t i = bytes.size(); i < 210; ++i) EXPECT_EQ(host.taken[i], -1) << i;
  for (size_t i = 0; i < 210; ++i) ASSERT_EQ(host.drawn_before[i], static_cast<long>(i + 1));
}
