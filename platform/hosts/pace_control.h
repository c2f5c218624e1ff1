// The pace as every host runs it: the user's choice (PaceChoice) stepped by the slower/faster
// keys, the schedule that keeps the loop at it (Pacer), and what the samples come from, for the
// title. The host reads the clock and sleeps; this holds no clock of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hosts/window_title.h"
#include "platform/keyboard/keystroke.h"
#include "platform/pace/pace_choice.h"
#include "platform/pace/pacer.h"
#include "platform/sources/live_pace.h"

namespace platform {

class PaceControl {
 public:
  // `most_behind_ns`: how far the schedule may fall behind and catch up (Pacer).
  explicit PaceControl(int64_t most_behind_ns = Pacer::kMostBehindNs) : pacer_(most_behind_ns) {}
  // The pace the samples start at; none: by what they come from. Before the first read.
  void SetStarting(std::optional<Pace> pace) { choice_.SetStarting(pace); }
  // The samples' first read: `source` as opened (empty: standard input); `regular` a file.
  void Begin(std::string_view source, bool regular, int64_t now);
  // A slower or faster key (other keys change nothing). True when the new pace applies from
  // now on and the schedule follows it; false while it waits for the samples' first read.
  bool Step(HostKey key, int64_t now);

  Pace current() const { return choice_.current(); }
  bool source_known() const { return choice_.source_known(); }
  // What the loop runs at: the choice, or while following a live source the pace it needs.
  Pace playing() const;
  // A steady rate for what plays in time (the sound): the choice, or the rate a live source's
  // data arrive at (the file pace until it is known).
  Pace steady() const;

  // Following live sources (live_pace.h): a source that keeps its own time starts on the live
  // rung, one above full, unless a pace was given. Before the first read.
  void FollowLiveSources() { live_rung_ = true; }
  bool following() const { return choice_.source_known() && current() == kLivePace; }
  // A refill of the stream's read buffer, and the look at the source the live pace asked for
  // (due at look_at_ns(), 0: none). True when the pace to play at has changed.
  bool Refilled(const LivePace::Refill& refill);
  int64_t look_at_ns() const { return following() ? live_.look_at_ns() : 0; }
  bool Looked(int64_t pending, int64_t buffered, bool ended);
  Pacer& pacer() { return pacer_; }
  // What the title says of the pace and the source.
  TitleFacts Facts() const;

 private:
  PaceChoice choice_;
  Pacer pacer_;
  std::string source_;
  bool regular_ = false;
  bool live_rung_ = false;
  LivePace live_;
};

}  // namespace platform
