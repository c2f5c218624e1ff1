#include "platform/sources/live_pace.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kSecondNs = 1e9;
constexpr int64_t kPage = 4096;

// Two significant digits: 8000, 44000, 1000000.
Pace Rounded(double rate) {
  if (rate < 1) return 1;
  const double scale = std::pow(10.0, std::floor(std::log10(rate)) - 1);
  return static_cast<Pace>(std::max(1.0, std::round(rate / scale) * scale));
}
}  // namespace

bool LivePace::IsFull(int64_t held, int64_t capacity) const {
  // A pipe counts as full within a page of its capacity (the last write may not have fitted).
  return capacity > 0 && held >= capacity - std::min(kPage, capacity / 2);
}

bool LivePace::Measured() const {
  return history_.size() >= 2 && history_.back().ns - history_.front().ns >= kRateWindowNs / 4;
}

int64_t LivePace::SpreadNs() const {
  if (rate_ <= 0 || chunk_ <= 0) return kFirstSpreadNs;
  const double interval = chunk_ / rate_ * kSecondNs;
  return std::clamp(static_cast<int64_t>(interval * kSpreadShare), kLeastSpreadNs, kMostSpreadNs);
}

void LivePace::Follow(int64_t backlog) {
  const double pace = std::ceil(static_cast<double>(backlog) * kSecondNs / SpreadNs());
  pace_ = std::clamp(static_cast<Pace>(pace), kLowestPace, kHighestPace);
}

void LivePace::ShowRate() {
  if (kind_ != Kind::kLive || rate_ <= 0) return;
  if (history_.back().ns - history_.front().ns < kShownAfterNs) return;
  const double shown = static_cast<double>(shown_rate_);
  if (shown_rate_ == 0 || std::abs(rate_ - shown) > 0.05 * shown) shown_rate_ = Rounded(rate_);
}

void LivePace::Refilled(const Refill& refill) {
  const int64_t held = refill.pending >= 0 ? std::max(refill.pending, refill.got) : refill.got;
  // After a stall the rate is measured from the bytes that end it; the time without any is
  // not the source's rate.
  if (refill.waited && last_refill_ns_ != 0 && rate_ > 0 && chunk_ > 0) {
    const int64_t interval = static_cast<int64_t>(chunk_ / rate_ * kSecondNs);
    if (refill.now_ns - last_refill_ns_ > std::max(kLeastStallNs, 4 * interval)) {
      history_.clear();
    }
  }
  history_.push_back({refill.now_ns, read_total_ + held, refill.waited});
  read_total_ += refill.got;
  last_refill_ns_ = refill.now_ns;
  while (history_.size() > 2 && history_[1].ns <= refill.now_ns - kRateWindowNs) {
    history_.pop_front();
  }
  // Between the refills that waited where there are such (their bytes came just then; a refill
  // that did not wait finds bytes that came a while before), else between the first and last.
  const Point* first = &history_.front();
  const Point* last = &history_.back();
  const auto exact_first =
      std::find_if(history_.begin(), history_.end(), [](const Point& p) { return p.exact; });
  const auto exact_last =
      std::find_if(history_.rbegin(), history_.rend(), [](const Point& p) { return p.exact; });
  if (exact_first != history_.end() && exact_last->ns - exact_first->ns >= kRateWindowNs / 4) {
    first = &*exact_first;
    last = &*exact_last;
  }
  if (last->ns > first->ns) {
    rate_ = static_cast<double>(last->arrived - first->arrived) * kSecondNs /
            static_cast<double>(last->ns - first->ns);
  }
  // A refill that waited brought what one write of the source brings.
  if (refill.waited) {
    const double got = static_cast<double>(refill.got);
    chunk_ = chunk_ == 0 ? got : 0.75 * chunk_ + 0.25 * got;
  } else if (kind_ == Kind::kLive && chunk_ > 0) {
    // A refill that found bytes waiting says nothing of the writes: a source that writes
    // smaller pieces than the chunk believed (a sound server's few milliseconds) would leave
    // every spread as long as the belief. The belief shrinks until a refill waits again.
    chunk_ *= kChunkShrink;
  }

  // A refill that waited and still brings a full pipe is no chunk of a live source either, while
  // the rate is not known: a dump's writer may start after the first read.
  const bool full = IsFull(held, refill.capacity);
  if (refill.ended) {
    // The writer has gone: what it left behind plays at the file pace, however fast it came.
    kind_ = Kind::kDump;
    pace_ = kFilePace;
    look_at_ns_ = 0;
  } else if (kind_ == Kind::kUnknown && look_for_writer_ && look_at_ns_ != 0 &&
             refill.now_ns >= look_at_ns_) {
    // A refill after the look was due is that look: the writer is still there.
    look_at_ns_ = 0;
    kind_ = Kind::kLive;
    Follow(held);
  } else if (kind_ == Kind::kUnknown && !full) {
    // A writer that bursts and goes looks live until it has gone: the file pace until a look a
    // little later finds it still there (a look asked for already is not put off).
    if (look_at_ns_ == 0) {
      look_at_ns_ = refill.now_ns + kLookAfterNs;
      look_for_writer_ = true;
    }
    look_capacity_ = refill.capacity;
    pace_ = kFilePace;
  } else if (kind_ == Kind::kDump) {
    // A dump never leaves the pipe empty; one that did is slower than the file pace.
    if (refill.waited && !full) {
      kind_ = Kind::kLive;
      Follow(held);
    }
  } else if (full && (!refill.waited || !Measured())) {
    // A dump, or a live source with a backlog: the pace stays until the look tells (a look
    // asked for already is not put off).
    if (look_at_ns_ == 0) {
      look_at_ns_ = refill.now_ns + kLookAfterNs;
      look_for_writer_ = false;
    }
    look_capacity_ = refill.capacity;
    // A source followed for too short a time to know its rate may be a dump that came into an
    // empty pipe: it does not race meanwhile.
    if (!Measured()) pace_ = kFilePace;
  } else {
    kind_ = Kind::kLive;
    Follow(held);
  }
  ShowRate();
}

void LivePace::Looked(int64_t pending, int64_t buffered, bool ended) {
  look_at_ns_ = 0;
  if (look_for_writer_ && !ended) {
    // The writer stayed: a live source, whatever its backlog (a fast one fills the pipe while
    // its first bytes play at the file pace).
    kind_ = Kind::kLive;
    Follow(buffered + std::max<int64_t>(pending, 0));
  } else if (pending < 0 || ended || IsFull(pending, look_capacity_)) {
    // Full again at once: the writer waits on the reader.
    kind_ = Kind::kDump;
    pace_ = kFilePace;
  } else {
    kind_ = Kind::kLive;
    Follow(buffered + pending);
  }
  ShowRate();
}

Pace FasterWithLive(Pace pace) {
  if (pace == kFullPace || pace == kLivePace) return kLivePace;
  return FasterPace(pace);
}

Pace SlowerWithLive(Pace pace, Pace followed) {
  if (pace != kLivePace) return SlowerPace(pace);
  return followed > 0 ? SlowerPace(followed) : TopRung();
}

}  // namespace platform
