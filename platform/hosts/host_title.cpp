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

}  // namespace platform
