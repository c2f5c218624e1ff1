#include "platform/sources/live_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int64_t kMsNs = 1'000'000;
constexpr int64_t kSecondNs = 1'000'000'000;

// A writer's bytes as the source's clock makes them: `bytes` at `ns`.
struct Write {
  int64_t ns;
  int64_t bytes;
};

// Writes of `bytes` every `every_ms`, from `from_ms` for `for_ms`.
std::vector<Write> Steady(int64_t bytes, int64_t every_ms, int64_t from_ms, int64_t for_ms) {
  std::vector<Write> writes;
  for (int64_t t = from_ms; t < from_ms + for_ms; t += every_ms)
    writes.push_back({t * kMsNs, bytes});
  return writes;
}

// What a run of the reader against a writer gave: the pace at each refill, the latency of each
// write's last byte (from its writing to its playing), and the bytes played and written.
struct Reading {
  struct Refill {
    int64_t ns;
    Pace pace;
  };
  std::vector<Refill> refills;
  std::vector<std::pair<int64_t, int64_t>> latencies;  // (written at, latency)
  std::vector<std::pair<int64_t, int64_t>> played;     // (ns, bytes played by then)
  std::vector<std::pair<int64_t, int64_t>> written;    // (ns, bytes written by then)
  LivePace pace;

  int64_t PlayedBy(int64_t ns) const { return By(played, ns); }
  int64_t WrittenBy(int64_t ns) const { return By(written, ns); }
  int64_t MostLatency(int64_t after_ns) const {
    int64_t most = 0;
    for (auto [at, latency] : latencies) {
      if (at >= after_ns) most = std::max(most, latency);
    }
    return most;
  }

 private:
  static int64_t By(const std::vector<std::pair<int64_t, int64_t>>& line, int64_t ns) {
    // Linear between the points: bytes are played at a steady pace between refills.
    for (size_t i = 1; i < line.size(); ++i) {
      if (line[i].first >= ns) {
        const auto [t0, b0] = line[i - 1];
        const auto [t1, b1] = line[i];
        return t1 == t0 ? b1 : b0 + (b1 - b0) * (ns - t0) / (t1 - t0);
      }
    }
    return line.empty() ? 0 : line.back().second;
  }
};

// The reader as the host runs it, in virtual time: it plays its buffer at the pace, refills it
// with one read of what the pipe holds once it is empty (waiting for the next write when the
// pipe is empty too), and looks at the pipe when the pace asks. A writer blocks on a full
// pipe; a dump's writer (`dump` bytes, written as fast as the pipe takes them) keeps it full.
Reading Simulate(const std::vector<Write>& writes, int64_t start_ns, int64_t end_ns,
                 int64_t dump = 0, int64_t capacity = 65536, bool closes = false,
                 int64_t dump_from_ns = 0) {
  Reading run;
  int64_t pipe = 0;
  int64_t held_back = 0;  // written by the writer's clock, not yet taken by the pipe
  int64_t written = 0;
  size_t next = 0;
  std::vector<std::pair<int64_t, int64_t>> ends;  // (written at, end offset) of each write
  auto deliver = [&](int64_t t) {
    if (dump > 0 && t >= dump_from_ns) {
      held_back += dump;
      dump = 0;
    }
    for (; next < writes.size() && writes[next].ns <= t; ++next) {
      held_back += writes[next].bytes;
      written += writes[next].bytes;
      ends.push_back({writes[next].ns, written});
      run.written.push_back({writes[next].ns, written});
    }
    const int64_t moved = std::min(held_back, capacity - pipe);
    pipe += moved;
    held_back -= moved;
  };
  int64_t t = start_ns;
  int64_t offset = 0;
  run.played.push_back({t, 0});
  while (t < end_ns) {
    deliver(t);
    bool waited = false;
    if (pipe == 0) {
      if (dump > 0) {
        t = std::max(t, dump_from_ns);
      } else if (next == writes.size()) {
        break;
      } else {
        t = std::max(t, writes[next].ns);
      }
      deliver(t);
      waited = true;
    }
    LivePace::Refill refill;
    refill.now_ns = t;
    refill.pending = pipe;
    refill.got = std::min<int64_t>(pipe, 65536);
    refill.capacity = capacity;
    refill.waited = waited;
    pipe -= refill.got;
    deliver(t);
    refill.ended = closes && next == writes.size() && held_back == 0;
    run.pace.Refilled(refill);
    Pace pace = run.pace.pace();
    run.refills.push_back({t, pace});
    int64_t left = refill.got;
    int64_t empty_at = t + left * kSecondNs / pace;
    const int64_t look = run.pace.look_at_ns();
    if (look != 0 && look < empty_at) {
      left -= (look - t) * pace / kSecondNs;
      offset += refill.got - left;
      run.played.push_back({look, offset});
      deliver(look);
      run.pace.Looked(pipe, left, closes && next == writes.size() && held_back == 0);
      pace = run.pace.pace();
      t = look;
      empty_at = t + left * kSecondNs / pace;
    }
    offset += left;
    run.played.push_back({empty_at, offset});
    t = empty_at;
  }
  for (auto [at, end] : ends) {
    for (size_t i = 1; i < run.played.size(); ++i) {
      if (run.played[i].second >= end) {
        const auto [t0, b0] = run.played[i - 1];
        const auto [t1, b1] = run.played[i];
        const int64_t when = b1 == b0 ? t1 : t0 + (t1 - t0) * (end - b0) / (b1 - b0);
        run.latencies.push_back({at, when - at});
        break;
      }
    }
  }
  return run;
}

// Jittered writes: `bytes` after gaps drawn from 0..most_gap_ms, from a fixed sequence.
std::vector<Write> Bursts(int64_t bytes, int64_t most_gap_ms, int64_t for_ms) {
  std::vector<Write> writes;
  uint32_t seed = 12345;
  for (int64_t t = 0; t < for_ms;) {
    writes.push_back({t * kMsNs, bytes});
    seed = seed * 1103515245 + 12345;
    t += (seed >> 16) % (most_gap_ms + 1);
  }
  return writes;
}

TEST(LivePace, FollowsSteadySourcesWithinTwoChunks) {
  const struct {
    std::string name;
    std::vector<Write> writes;
    int64_t most_latency_ms;
  } cases[] = {
      {"recorder: 8000/s in 125 ms chunks", Steady(1000, 125, 0, 10'000), 250},
      // Its chunks are never waited for, so each refill is spread over the first spread: a
      // write may wait one chunk for the refill after it.
      {"44100/s in 10 ms chunks", Steady(441, 10, 0, 10'000), 30},
      // As fast as a live source can be told from a dump: its first bytes play at the file
      // pace until the look, and the pipe must not be full by then.
      {"500 kB/s, written every millisecond", Steady(500, 1, 0, 5'000), 25},
      {"a slow writer: 200/s in 50 ms chunks", Steady(10, 50, 0, 10'000), 100},
  };
  for (const auto& c : cases) {
    const int64_t end = c.writes.back().ns;
    Reading run = Simulate(c.writes, 0, end);
    EXPECT_EQ(run.pace.kind(), LivePace::Kind::kLive) << c.name;
    // After the first second, the bytes are played as fast as they come, no slower, no faster.
    const double played = static_cast<double>(run.PlayedBy(end) - run.PlayedBy(kSecondNs));
    const double written = static_cast<double>(run.WrittenBy(end) - run.WrittenBy(kSecondNs));
    EXPECT_NEAR(played / written, 1.0, 0.05) << c.name;
    EXPECT_LE(run.MostLatency(kSecondNs), c.most_latency_ms * kMsNs) << c.name;
    // The rate shown is the source's.
    const double rate = written * 1e9 / static_cast<double>(end - kSecondNs);
    EXPECT_NEAR(static_cast<double>(run.pace.shown_rate()), rate, 0.1 * rate) << c.name;
  }
}

TEST(LivePace, SpreadsEachChunkOverTheTimeUntilTheNext) {
  // A recorder's chunk is played in most of its interval, not in a burst.
  Reading run = Simulate(Steady(1000, 125, 0, 5'000), 0, 5 * kSecondNs);
  for (const auto& refill : run.refills) {
    if (refill.ns < kSecondNs) continue;
    EXPECT_GE(refill.pace, 8000) << refill.ns / kMsNs << " ms";
    EXPECT_LE(refill.pace, 8000 / LivePace::kSpreadShare * 1.1) << refill.ns / kMsNs << " ms";
  }
}

TEST(LivePace, BurstsWithRandomGapsKeepUp) {
  const std::vector<Write> writes = Bursts(500, 300, 20'000);
  const int64_t end = writes.back().ns;
  Reading run = Simulate(writes, 0, end);
  const double played = static_cast<double>(run.PlayedBy(end) - run.PlayedBy(kSecondNs));
  const double written = static_cast<double>(run.WrittenBy(end) - run.WrittenBy(kSecondNs));
  EXPECT_NEAR(played / written, 1.0, 0.05);
  EXPECT_LE(run.MostLatency(kSecondNs), 600 * kMsNs);
}

TEST(LivePace, BacklogIsCaughtUpAndThenFollowed) {
  const struct {
    std::string name;
    int64_t start_ms;  // the first read comes this late, the pipe holding what came meanwhile
  } cases[] = {
      {"two seconds behind", 2'000},
      {"the pipe full: ten seconds behind", 10'000},
  };
  for (const auto& c : cases) {
    const std::vector<Write> writes = Steady(1000, 125, 0, c.start_ms + 10'000);
    Reading run = Simulate(writes, c.start_ms * kMsNs, writes.back().ns);
    EXPECT_EQ(run.pace.kind(), LivePace::Kind::kLive) << c.name;
    EXPECT_LE(run.MostLatency((c.start_ms + 2'000) * kMsNs), 250 * kMsNs) << c.name;
  }
}

TEST(LivePace, FasterSourceIsFollowedUp) {
  std::vector<Write> writes = Steady(1000, 125, 0, 5'000);
  for (Write w : Steady(4000, 125, 5'000, 5'000)) writes.push_back(w);
  Reading run = Simulate(writes, 0, writes.back().ns);
  EXPECT_LE(run.MostLatency(6 * kSecondNs), 250 * kMsNs);
  EXPECT_NEAR(static_cast<double>(run.pace.shown_rate()), 32000, 3200);
}

TEST(LivePace, StallDoesNotDiluteTheRateNorBurstAfter) {
  std::vector<Write> writes = Steady(1000, 125, 0, 5'000);
  for (Write w : Steady(1000, 125, 10'000, 5'000)) writes.push_back(w);
  Reading run = Simulate(writes, 0, writes.back().ns);
  for (const auto& refill : run.refills) {
    if (refill.ns < kSecondNs) continue;
    EXPECT_GE(refill.pace, 8000 * 0.95) << refill.ns / kMsNs << " ms";
    EXPECT_LE(refill.pace, 8000 / LivePace::kSpreadShare * 1.1) << refill.ns / kMsNs << " ms";
  }
  EXPECT_LE(run.MostLatency(kSecondNs), 250 * kMsNs);
  EXPECT_EQ(run.pace.shown_rate(), 8000);
}

TEST(LivePace, DumpPlaysAtTheFilePace) {
  const struct {
    std::string name;
    int64_t capacity;
    int64_t from_ms;  // the writer's first bytes come this long after the first read began
    int64_t bytes = 500'000;
  } cases[] = {
      {"a pipe of 64 KiB", 65536, 0},
      {"a pipe of one page", 4096, 0},
      {"1 MiB", 1 << 20, 0},
      {"a pipe of one page, the first read waiting for the writer", 4096, 50},
      {"64 KiB, the first read waiting for the writer", 65536, 50},
      {"64 KiB, the rest in the pipe and the writer gone by the look", 65536, 0, 80'000},
  };
  for (const auto& c : cases) {
    Reading run = Simulate({}, 0, 30 * kSecondNs, c.bytes, c.capacity, true, c.from_ms * kMsNs);
    EXPECT_EQ(run.pace.kind(), LivePace::Kind::kDump) << c.name;
    EXPECT_EQ(run.pace.pace(), kFilePace) << c.name;
    // Played at the file pace from the start: a dump found full waits for the look at the
    // file pace; one that came into an empty pipe races for one look's time at most.
    const double played = static_cast<double>(run.PlayedBy(8 * kSecondNs));
    EXPECT_NEAR(played / 8, 8000, 800) << c.name;
    if (c.from_ms == 0) {
      for (const auto& refill : run.refills) EXPECT_EQ(refill.pace, kFilePace) << c.name;
    }
  }
}

TEST(LivePace, WhatAWriterLeavesWhenItGoesPlaysAtTheFilePace) {
  // A converter: 40,000 bytes in ten writes over 45 ms, and gone 20 ms later; the first read
  // at any time around it.
  std::vector<Write> writes = Steady(4000, 5, 0, 50);
  writes.push_back({65 * kMsNs, 0});  // the writer closes the pipe
  const struct {
    std::string name;
    int64_t start_ms;
  } cases[] = {
      {"the first read waiting for the writer", -30},
      {"the first read at its first write", 0},
      {"the first read amid its writes", 22},
      {"the first read after its last write, before it goes", 50},
      {"the first read after it has gone", 100},
  };
  for (const auto& c : cases) {
    Reading run = Simulate(writes, c.start_ms * kMsNs, 30 * kSecondNs, 0, 65536, true);
    EXPECT_EQ(run.pace.kind(), LivePace::Kind::kDump) << c.name;
    const int64_t from = std::max<int64_t>(c.start_ms, 0) * kMsNs;
    EXPECT_LT(run.PlayedBy(from + 4'900 * kMsNs), 40'000) << c.name;
    EXPECT_EQ(run.PlayedBy(from + 5'100 * kMsNs), 40'000) << c.name;
  }
}

TEST(LivePace, SourceThatEndedBeforeItIsFollowedIsADump) {
  // `cat short-file |`: all of it in the pipe, the writer gone, at the first read.
  Reading run = Simulate({{0, 20'000}}, 100 * kMsNs, 10 * kSecondNs, 0, 65536, true);
  EXPECT_EQ(run.pace.kind(), LivePace::Kind::kDump);
  EXPECT_EQ(run.pace.pace(), kFilePace);
}

TEST(LivePace, DumpThatRunsDryIsFollowed) {
  LivePace pace;
  pace.Refilled({.now_ns = 0, .got = 65536, .pending = 65536, .capacity = 65536});
  pace.Looked(65536, 65536);
  ASSERT_EQ(pace.kind(), LivePace::Kind::kDump);
  pace.Refilled(
      {.now_ns = 9 * kSecondNs, .got = 1000, .pending = 0, .capacity = 65536, .waited = true});
  EXPECT_EQ(pace.kind(), LivePace::Kind::kLive);
}

TEST(LivePace, LadderHasLiveAboveFull) {
  const struct {
    Pace pace;
    Pace followed;
    Pace slower;
    Pace faster;
  } cases[] = {
      {kFullPace, 0, TopRung(), kLivePace},
      {kLivePace, 8000, 4000, kLivePace},
      {kLivePace, 44000, 32000, kLivePace},
      {kLivePace, 0, TopRung(), kLivePace},
      {8000, 8000, 4000, 16000},
      {TopRung(), 0, 512000, kFullPace},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlowerWithLive(c.pace, c.followed), c.slower)
        << c.pace << " following " << c.followed;
    EXPECT_EQ(FasterWithLive(c.pace), c.faster) << c.pace;
  }
  EXPECT_EQ(PaceText(kLivePace), "live");
}

}  // namespace
}  // namespace platform
