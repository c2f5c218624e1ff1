// The pace of a live source (a pipe, FIFO, socket, terminal line or device that keeps its own
// time): the rate its bytes arrive at, measured at each refill of the read buffer, and each
// refill's bytes spread evenly over the time until the next is due, so the trace moves on
// steadily instead of racing through a chunk and standing still until the next. A backlog (the
// source holds more than one chunk when the buffer is refilled) is spread over the same time, so
// the pace follows a source faster than the estimate up, and latency stays about one chunk.
//
// A dump (a converter, `cat file |`) is no live source: it fills the pipe as fast as it is read,
// so its "arrival rate" is only ever the reader's own. Rule: a refill that finds the pipe full is
// followed by a look at the pipe a little later; full again by then, the writer is waiting on
// the reader, and the source plays at the file pace; so it does when the writer has finished by
// then (it wrote all it had as fast as the pipe took it). What a writer leaves behind when it
// goes plays at the file pace: a source's first bytes play at the file pace until a look a
// little later finds the writer still there (a converter that writes a short dump in a few
// writes and exits within that time is no fast live source), and a refill that finds the
// writer gone plays at the file pace. A dump that leaves the pipe empty once (the read had to
// wait) is followed from then on.
//
// Plain arithmetic over the host's clock (nanoseconds) and what the file services report.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/pace/pace_ladder.h"

namespace platform {

class LivePace {
 public:
  // A refill's bytes are played in this share of the time until the next chunk is due, so the
  // read finds the next chunk just come rather than a backlog.
  static constexpr double kSpreadShare = 0.95;
  // The spread of a refill before an interval is known, and the bounds of any other.
  // The first is short: a fast source must not fill the pipe while its interval is unknown.
  static constexpr int64_t kFirstSpreadNs = 20'000'000;
  static constexpr int64_t kLeastSpreadNs = 10'000'000;
  static constexpr int64_t kMostSpreadNs = 250'000'000;
  // The arrival rate is measured over about this much of the latest time.
  static constexpr int64_t kRateWindowNs = 2'000'000'000;
  // A wait longer than this (and than 4 intervals) is a stall: the rate is measured afresh after
  // it, and not diluted by it.
  static constexpr int64_t kLeastStallNs = 500'000'000;
  // How long after a full refill the pipe is looked at again: time enough for a dump's writer
  // to be woken and fill it again on a busy machine.
  static constexpr int64_t kLookAfterNs = 100'000'000;
  // A refill that did not wait shrinks the chunk believed by this much.
  static constexpr double kChunkShrink = 0.9;
  // The rate is shown once measured over this long, and moved when 5% away from the shown.
  static constexpr int64_t kShownAfterNs = 1'000'000'000;

  enum class Kind { kUnknown, kLive, kDump };

  struct Refill {
    int64_t now_ns = 0;
    int64_t got = 0;       // bytes the refill brought
    int64_t pending = -1;  // what the source held before it; -1: not known (then `got`)
    int64_t capacity = 0;  // what the source holds when full
    bool waited = false;   // the source was empty: these bytes came during the wait
    bool ended = false;    // the writer has gone: nothing will follow these bytes
  };

  // At each refill of the read buffer (which is then the bytes to play until the next).
  void Refilled(const Refill& refill);
  // The look at the source that look_at_ns() asked for: what it holds now, how much of the
  // last refill is still to be played, and whether its writer has gone since.
  void Looked(int64_t pending, int64_t buffered, bool ended = false);

  // The pace to play at from now (passes a second).
  Pace pace() const { return pace_; }
  Kind kind() const { return kind_; }
  // When a look at the source is wanted; 0: none.
  int64_t look_at_ns() const { return look_at_ns_; }
  // The arrival rate for showing, in two significant digits; 0 until known.
  Pace shown_rate() const { return shown_rate_; }
  // The arrival rate estimate (bytes a second), 0 until known.
  double rate() const { return rate_; }

 private:
  struct Point {
    int64_t ns;
    int64_t arrived;  // bytes come by then
    bool exact;       // the refill waited for its bytes: they came at ns, not before
  };

  bool IsFull(int64_t held, int64_t capacity) const;
  bool Measured() const;  // the rate has been measured over a good part of its window
  int64_t SpreadNs() const;
  void Follow(int64_t backlog);
  void ShowRate();

  Kind kind_ = Kind::kUnknown;
  Pace pace_ = kFilePace;
  std::deque<Point> history_;
  int64_t read_total_ = 0;  // bytes the refills have brought
  int64_t last_refill_ns_ = 0;
  double rate_ = 0;   // bytes a second
  double chunk_ = 0;  // bytes a write of the source brings (from refills that waited for one)
  int64_t look_at_ns_ = 0;
  int64_t look_capacity_ = 0;
  bool look_for_writer_ = false;  // the look tells whether the writer stayed, not a full pipe
  Pace shown_rate_ = 0;
};

// The pace ladder with a rung for following the source above full speed (for sources that keep
// their own time): faster from full is live, which stays; slower from live is the rung below the
// rate followed (the top rung while none is known).
Pace FasterWithLive(Pace pace);
Pace SlowerWithLive(Pace pace, Pace followed);

}  // namespace platform
