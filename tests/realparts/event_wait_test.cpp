// The host's one wait: it ends on the first source that can be read, a signal or the deadline,
// and says which; with nothing to wake it, it lasts to the deadline. Pipes stand in for the
// window's connection, the terminal and the data.
#include "platform/hosts/real/event_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "platform/hosts/real/clock.h"

namespace {

using platform::kMs;
using platform::kNoDeadline;
using platform::NowNs;
using platform::WaitForEvents;
using platform::WaitSources;
using platform::Woken;

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
  void Put() { ASSERT_EQ(write(write_end, "x", 1), 1); }
  void CloseWriter() {
    close(write_end);
    write_end = -1;
  }
};

// A wait that would last for ever if the thing under test did not end it: the test's own
// limit, far beyond any wake-up.
constexpr int64_t kLongNs = 20'000 * kMs;

class EventWaitTest : public testing::Test {
 public:
  WaitSources Sources() const { return {window.read_end, terminal.read_end, data.read_end}; }
  Pipe window, terminal, data;
};

TEST_F(EventWaitTest, EachSourceEndsTheWaitAndIsNamed) {
  struct Case {
    Pipe EventWaitTest::*pipe;
    bool Woken::*flag;
  };
  for (Case c : {Case{&EventWaitTest::window, &Woken::window},
                 Case{&EventWaitTest::terminal, &Woken::terminal},
                 Case{&EventWaitTest::data, &Woken::data}}) {
    Pipe& p = this->*c.pipe;
    p.Put();
    const Woken w = WaitForEvents(Sources(), NowNs() + kLongNs);
    EXPECT_TRUE(w.*c.flag);
    EXPECT_EQ(w.window + w.terminal + w.data, 1) << "only the source written to";
    EXPECT_FALSE(w.deadline);
    char byte;
    ASSERT_EQ(read(p.read_end, &byte, 1), 1);
  }
}

TEST_F(EventWaitTest, WithNothingToWakeItTheWaitLastsToTheDeadline) {
  const int64_t start = NowNs();
  const Woken w = WaitForEvents(Sources(), start + 30 * kMs);
  EXPECT_TRUE(w.deadline);
  EXPECT_FALSE(w.window || w.terminal || w.data || w.signal);
  EXPECT_GE(NowNs() - start, 30 * kMs);
}

TEST_F(EventWaitTest, ADeadlinePastOnlyLooks) {
  EXPECT_TRUE(WaitForEvents(Sources(), NowNs() - kMs).deadline);
  data.Put();
  EXPECT_TRUE(WaitForEvents(Sources(), NowNs() - kMs).data);
}

TEST_F(EventWaitTest, TheEndOfTheDataWakesAndSoDoesAHungUpTerminal) {
  data.CloseWriter();
  terminal.CloseWriter();
  const Woken w = WaitForEvents(Sources(), kNoDeadline);
  EXPECT_TRUE(w.data);
  EXPECT_TRUE(w.terminal);
  EXPECT_TRUE(w.terminal_closed);
}

TEST_F(EventWaitTest, AnEventDuringTheWaitEndsItAtOnce) {
  std::thread writer([this] {
    // Written once the wait is (very likely) blocked; either way it must end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    terminal.Put();
  });
  const Woken w = WaitForEvents(Sources(), NowNs() + kLongNs);
  writer.join();
  EXPECT_TRUE(w.terminal);
  EXPECT_FALSE(w.deadline);
}

// A signal noted before the wait blocks (between the host's last look and the wait) still ends
// it: the wait has no deadline here and would otherwise never end.
TEST_F(EventWaitTest, ASignalNotedBeforeTheWaitEndsIt) {
  platform::PrepareSignalWake();
  struct sigaction sa {
  }, old{};
  sa.sa_handler = [](int) { platform::NoteSignal(); };
  sigaction(SIGUSR2, &sa, &old);
  raise(SIGUSR2);
  const Woken w = WaitForEvents(Sources(), NowNs() + kLongNs);
  sigaction(SIGUSR2, &old, nullptr);
  EXPECT_TRUE(w.signal);
  EXPECT_FALSE(w.deadline);
  // Noted once, woken once: the next wait lasts to its deadline.
  EXPECT_TRUE(WaitForEvents(Sources(), NowNs() + 5 * kMs).deadline);
}

TEST(Deadline, TheEarliestWins) {
  platform::Deadline d;
  EXPECT_EQ(d.at, kNoDeadline);
  d.NotAfter(50);
  d.NotAfter(70);
  d.NotAfter(20);
  EXPECT_EQ(d.at, 20);
}

}  // namespace
