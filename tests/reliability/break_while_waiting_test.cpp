// A break that comes while the program waits for data (a FIFO with no writer yet, a slow pipe)
// ends it there, as at a key read: "^C", exit code 255.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console/keyboard_buffer.h"
#include "platform/console/text_screen.h"
#include "tests/program/replay_fixture.h"
#include "tests/reliability/program_run.h"

namespace {

// Ctrl+Break arrives during the wait for data, and the wait ends on it, as a host must let it.
class BreakWhileWaitingHost : public platform::HeadlessHost {
 public:
  explicit BreakWhileWaitingHost(const std::string& name)
      : HeadlessHost(reliability::TypedLine(name), -1, true) {}

  void WaitReadable(int) override {
    ++waits;
    if (writer >= 0) (void)!write(writer, "\x05\x06", 2);
    platform::PushKeyEvent({platform::KeyEvent::Kind::kBreak, {3, 0}});
  }

  int waits = 0;
  int writer = -1;  // data comes here during the wait
};

TEST(BreakWhileWaiting, EndsTheProgramAsAtAKeyRead) {
  testing_support::TempFile dir("");
  const std::string fifo = dir.dir() + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Data that has come by the time the wait ends is not read: the break ends the program first.
  int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  BreakWhileWaitingHost host(fifo);
  host.writer = writer;
  auto end = reliability::RunOn(host);
  close(writer);
  unlink(fifo.c_str());
  EXPECT_EQ(end.ended, "break");
  EXPECT_EQ(end.code, 255);
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(host.PassesStarted(), 1);
  EXPECT_EQ(Scope.SampleFile.end, 0);
  EXPECT_EQ(platform::Text.Line(platform::Text.row - 1), "^C");
  EXPECT_TRUE(platform::KeyBufferEmpty());
}

}  // namespace
