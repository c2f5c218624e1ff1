#include "platform/pace/pacer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int64_t kSecondNs = 1'000'000'000;
}

void Pacer::SetPace(Pace pace, int64_t now) {
  pace_ = pace;
  passes_per_check_ = std::max<int64_t>(1, pace * kCheckEveryNs / kSecondNs);
  Restart(now);
}

void Pacer::Restart(int64_t now) {
  anchor_pass_ = passes_;
  anchor_ns_ = now;
  check_at_ = passes_ + 1;
}

// Pass anchor_pass_ + 1 is due at anchor_ns_, each later one 1/pace of a second after it.
int64_t Pacer::DueNs(int64_t pass) const {
  return anchor_ns_ + (pass - anchor_pass_ - 1) * kSecondNs / pace_;
}

int64_t Pacer::WaitNs(int64_t now) {
  if (pace_ == kFullPace) return 0;
  // Whole seconds move into the anchor, which keeps the products small and loses nothing.
  while (passes_ - anchor_pass_ > pace_) {
    anchor_pass_ += pace_;
    anchor_ns_ += kSecondNs;
  }
  check_at_ = passes_ + passes_per_check_;
  const int64_t due = DueNs(passes_);
  if (now < due) return due - now;
  if (now - due > most_behind_ns_) {
    anchor_pass_ = passes_ - 1;
    anchor_ns_ = now;
  }
  return 0;
}

}  // namespace platform
