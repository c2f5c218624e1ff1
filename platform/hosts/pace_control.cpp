#include "platform/hosts/pace_control.h"

namespace platform {

void PaceControl::Begin(std::string_view source, bool regular, int64_t now) {
  source_ = source;
  pacer_.SetPace(choice_.Begin(regular), now);
}

bool PaceControl::Step(HostKey key, int64_t now) {
  Pace pace;
  if (key == HostKey::kSlower) {
    pace = SlowerPace(current());
  } else if (key == HostKey::kFaster) {
    pace = FasterPace(current());
  } else {
    return false;
  }
  if (!choice_.Change(pace)) return false;
  pacer_.SetPace(pace, now);
  return true;
}

TitleFacts PaceControl::Facts() const {
  TitleFacts facts;
  facts.source_known = choice_.source_known();
  facts.source = source_;
  facts.pace = choice_.current();
  return facts;
}

}  // namespace platform
