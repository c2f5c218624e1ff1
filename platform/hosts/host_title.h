// The title a host shows of itself, given again only when it changes: what the pace control
// says of the pace and the source, the sound's note, and a wait for data.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/hosts/pace_control.h"
#include "platform/hosts/strip/strip_text.h"

namespace platform {

class HostTitle {
 public:
  bool waiting_for_data() const { return waiting_for_data_; }
  void SetWaitingForData(bool waiting) { waiting_for_data_ = waiting; }
  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // The wait for data says how to end it (where Ctrl+C ends the program).
  void SayBreakEndsWait() { break_ends_wait_ = true; }
  const std::string& hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }
  // The title as things stand; nothing when it is the one given last.
  std::optional<std::string> Update(const PaceControl& pace, std::string_view sound = {});
  // A new window shows no title yet.
  void Forget() { shown_.clear(); }

 private:
  bool waiting_for_data_ = false;
  bool paused_ = false;
  bool break_ends_wait_ = false;
  std::string hint_;
  std::string shown_;
};

// What every host knows alike that its status strip shows: the source, the pace, the sound's
// note, a wait for data, the program's pause. The source's position and the host's notes are
// filled by the strip itself (StripInput).
StripFacts HostStripFacts(const PaceControl& pace, const HostTitle& title, std::string_view sound);

}  // namespace platform
