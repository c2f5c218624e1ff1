#include "platform/hosts/real/sound_feed.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/sound_worker.h"

namespace {

using platform::kFilePace;
using platform::PaceControl;
using platform::SoundFeed;

// Given up only after this long: a device meant to answer is not given up on a loaded machine
// (the sanitizers' build beside every other suite on two cores).
constexpr platform::SoundPatience kPatient{30'000'000'000, 30'000'000'000};

// A sound feed over SDL's audio driver `driver` (one that is not there, or SDL's dummy, which
// takes samples at the rate asked and plays them nowhere), its samples from a regular file, or
// from a pipe (at full pace); as patient as the program, or more.
class Feed {
 public:
  explicit Feed(const char* driver, bool regular = true,
                platform::SoundPatience patience = kPatient)
      : sound(patience) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    pace.Begin(regular ? "VOICE.VOC" : "", regular, 0);
  }
  ~Feed() {
    sound.Close();
    unsetenv("SDL_AUDIODRIVER");
  }
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;

  // F12, then, once the device has answered, what the feed says: whether it plays, and the
  // title's note.
  std::string Toggle() {
    sound.Toggle(pace);
    Settle();
    return Says();
  }
  std::string Says() const {
    return std::string(sound.on() ? "playing: " : "silent: ") + sound.note();
  }
  // Looks at the feed as the host does, until it waits on nothing or `seconds` pass; the
  // longest any one look took.
  int64_t Settle(double seconds = 5) {
    int64_t longest = 0;
    const int64_t until = platform::NowNs() + static_cast<int64_t>(seconds * 1e9);
    while (sound.Waits() && platform::NowNs() < until) {
      const int64_t before = platform::NowNs();
      sound.Idle(pace);
      longest = std::max(longest, platform::NowNs() - before);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
  }

  PaceControl pace;
  SoundFeed sound;
};

TEST(SoundFeed, WithoutADeviceTheTitleSaysSoWhileSoundIsWantedAndThePaceStays) {
  Feed f("no-such-driver");
  EXPECT_EQ(f.Toggle(), "silent: no sound device");
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  EXPECT_EQ(f.Toggle(), "silent: ");
  EXPECT_EQ(f.Toggle(), "silent: no sound device");
}

TEST(SoundFeed, PlayingTheDeviceKeepsThePaceAndOffSaysSo) {
  Feed f("dummy");
  EXPECT_EQ(f.Toggle(), "playing: sound on");
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  EXPECT_EQ(f.Toggle(), "silent: sound off");
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  EXPECT_EQ(f.Toggle(), "playing: sound on");
}

// Off, the device fades out and is then closed: waits need the feed only until then (while
// it plays, it is looked at now and then).
TEST(SoundFeed, OffTheDeviceIsClosedOnceItsFadingOutIsHeard) {
  Feed f("dummy");
  ASSERT_EQ(f.Toggle(), "playing: sound on");
  for (int i = 0; i < 400; ++i) f.sound.SampleTaken(static_cast<uint8_t>(i), false);
  EXPECT_LT(f.sound.IdleDeadlineNs(0), INT64_MAX);
  EXPECT_EQ(f.Toggle(), "silent: sound off");
  EXPECT_LT(f.sound.IdleDeadlineNs(0), INT64_MAX);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (f.sound.IdleDeadlineNs(0) != INT64_MAX && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    f.sound.Idle(f.pace);
  }
  EXPECT_EQ(f.sound.IdleDeadlineNs(0), INT64_MAX) << "the device was not closed";
}

TEST(SoundFeed, AtFullPaceItPlaysAtTheLaddersTop) {
  Feed f("dummy", false);
  f.sound.Start(f.pace);
  f.Settle();
  EXPECT_EQ(f.pace.pacer().pace(), platform::TopRung());
  EXPECT_EQ(f.sound.note().rfind("sound on at ", 0), 0u) << f.sound.note();
}

// A sound server that hangs, made of SDL's disk driver writing into a FIFO: opening it waits
// until a reader comes, and writing waits while the reader reads nothing (a stopped server).
class HangingServer {
 public:
  HangingServer() {
    char dir[] = "/tmp/lumatrel-fifo.XXXXXX";
    folder_ = mkdtemp(dir);
    path_ = folder_ + "/sound";
    mkfifo(path_.c_str(), 0600);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  ~HangingServer() {
    // Answering again, it lets the worker finish what it was stuck in, for the next test.
    Answer();
    auto& worker = platform::SoundWorker::Get();
    const uint64_t request = worker.Close();
    for (int i = 0; i < 1000 && worker.done().request < request; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    unlink(path_.c_str());
    rmdir(folder_.c_str());
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // A reader that takes everything, until Hang.
  void Answer() {
    hang_ = false;
    if (reader_.joinable()) return;
    reader_ = std::thread([this] {
      const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
      fcntl(fd, F_SETPIPE_SZ, 4096);  // full within a fraction of a second
      char buffer[4096];
      while (!stop_) {
        if (!hang_) {
          while (read(fd, buffer, sizeof buffer) > 0) {
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      close(fd);
    });
  }
  void Hang() { hang_ = true; }

 private:
  std::string folder_;
  std::string path_;
  std::thread reader_;
  std::atomic<bool> hang_{false};
  std::atomic<bool> stop_{false};
};

void LookFor(Feed& f, double seconds, bool (*done)(const Feed&)) {
  const int64_t until = platform::NowNs() + static_cast<int64_t>(seconds * 1e9);
  while (!done(f) && platform::NowNs() < until) {
    f.sound.Idle(f.pace);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(SoundFeed, ADeviceThatNeverOpensIsGivenUpWithoutWaitingAndF12TriesAgain) {
  HangingServer server;
  Feed f("disk", true, platform::SoundPatience{});
  f.sound.Toggle(f.pace);
  EXPECT_EQ(f.Says(), "playing: sound on");
  const int64_t asked = platform::NowNs();
  const int64_t longest = f.Settle();
  EXPECT_EQ(f.Says(), "silent: sound device not answering (F12 tries again)");
  // A second, and what a loaded machine adds to it.
  EXPECT_GE((platform::NowNs() - asked) / 1e9, 0.95);
  EXPECT_LT((platform::NowNs() - asked) / 1e9, 4.0);
  // A look that waited on the device would take the whole second.
  EXPECT_LT(longest, 250 * platform::kMs) << "a look at the feed waited on the device";
  EXPECT_EQ(f.pace.pacer().pace(), kFilePace);
  // The server answers: once the worker is through with the device it was stuck opening (a
  // close that waits for its fade, longer than the patience on a loaded machine), F12 opens it.
  server.Answer();
  auto& worker = platform::SoundWorker::Get();
  const int64_t answered = platform::NowNs();
  while (worker.BusySinceNs() != 0 && platform::NowNs() - answered < 10'000 * platform::kMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(worker.BusySinceNs(), 0) << "the worker is still stuck on the server that answered";
  EXPECT_EQ(f.Toggle(), "playing: sound on");
  EXPECT_TRUE(f.sound.Clocks(platform::NowNs()));
}

TEST(SoundFeed, ADeviceThatStopsTakingGivesTheClockBackAndIsGivenUpAndClosingDoesNotWait) {
  HangingServer server;
  server.Answer();
  Feed f("disk", true, platform::SoundPatience{});
  ASSERT_EQ(f.Toggle(), "playing: sound on");
  // Past the stream's first seconds, in which a server is given longer to start it.
  LookFor(f, 4.2, [](const Feed&) { return false; });
  ASSERT_EQ(f.Says(), "playing: sound on");
  server.Hang();
  // The loop goes on at the pace's own schedule while the device is held up.
  LookFor(f, 3, [](const Feed& g) { return !g.sound.Clocks(platform::NowNs()); });
  EXPECT_FALSE(f.sound.Clocks(platform::NowNs()));
  EXPECT_EQ(f.Says(), "playing: sound on");
  LookFor(f, 3, [](const Feed& g) { return !g.sound.on(); });
  EXPECT_EQ(f.Says(), "silent: sound device not answering (F12 tries again)");
  // The worker is stuck closing the device; another F12 is given up in its turn.
  const int64_t longest = [&] {
    f.sound.Toggle(f.pace);
    return f.Settle();
  }();
  EXPECT_EQ(f.Says(), "silent: sound device not answering (F12 tries again)");
  EXPECT_LT(longest, 250 * platform::kMs);
  const int64_t before = platform::NowNs();
  f.sound.Close();
  EXPECT_LT(platform::NowNs() - before, 250 * platform::kMs) << "the close waited on the device";
}

}  // namespace
