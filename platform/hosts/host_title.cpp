#include "platform/hosts/host_title.h"

#include <utility>

namespace platform {

std::optional<std::string> HostTitle::Update(const PaceControl& pace, std::string_view sound) {
  TitleFacts facts = pace.Facts();
  facts.sound = sound;
  facts.waiting_for_data = waiting_for_data_;
  facts.paused = paused_;
  facts.break_ends_wait = break_ends_wait_;
  facts.hint = hint_;
  std::string title = WindowTitle(facts);
  if (title == shown_) return std::nullopt;
  shown_ = title;
  return title;
}

StripFacts HostStripFacts(const PaceControl& pace, const HostTitle& title, std::string_view sound) {
  StripFacts facts;
  const TitleFacts source = pace.Facts();
  facts.source_known = pace.source_known();
  facts.name = source.source;
  facts.pace = pace.current();
  facts.live = pace.following();
  facts.sound = sound;
  facts.waiting = title.waiting_for_data();
  facts.paused = title.paused();
  return facts;
}

}  // namespace platform
