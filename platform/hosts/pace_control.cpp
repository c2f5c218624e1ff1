#include "platform/hosts/pace_control.h"

namespace platform {

void PaceControl::Begin(std::string_view source, bool regular, int64_t now) {
  source_ = source;
  regular_ = regular;
  choice_.Begin(regular, live_rung_ ? kLivePace : kFullPace);
  pacer_.SetPace(playing(), now);
}

Pace PaceControl::playing() const {
  return following() ? live_.pace() : current();
}

Pace PaceControl::steady() const {
  if (!following()) return current();
  if (live_.kind() == LivePace::Kind::kDump || live_.shown_rate() == 0) return kFilePace;
  return live_.shown_rate();
}

bool PaceControl::Step(HostKey key, int64_t now) {
  // The live rung is there for sources that keep their own time.
  const bool live = live_rung_ && choice_.source_known() && !regular_;
  Pace pace;
  if (key == HostKey::kSlower) {
    pace = live ? SlowerWithLive(current(), live_.shown_rate()) : SlowerPace(current());
  } else if (key == HostKey::kFaster) {
    pace = live ? FasterWithLive(current()) : FasterPace(current());
  } else {
    return false;
  }
  if (!choice_.Change(pace)) return false;
  pacer_.SetPace(playing(), now);
  return true;
}

// The estimate goes on at a fixed pace too, so a step back to live follows at once.
bool PaceControl::Refilled(const LivePace::Refill& refill) {
  const Pace before = playing();
  live_.Refilled(refill);
  return playing() != before;
}

bool PaceControl::Looked(int64_t pending, int64_t buffered, bool ended) {
  const Pace before = playing();
  live_.Looked(pending, buffered, ended);
  return playing() != before;
}

TitleFacts PaceControl::Facts() const {
  TitleFacts facts;
  facts.source_known = choice_.source_known();
  facts.source = source_;
  facts.pace = choice_.current();
  if (following()) {
    facts.live_rate = live_.kind() == LivePace::Kind::kDump ? kFilePace : live_.shown_rate();
    facts.dump = live_.kind() == LivePace::Kind::kDump;
  }
  return facts;
}

}  // namespace platform
