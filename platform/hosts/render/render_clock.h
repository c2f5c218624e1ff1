// The render's virtual clock, in whole units of 1/(1000 * pace) second: a pass lasts 1000 units
// and a millisecond of Delay `pace` units, so both add up exactly at any pace. Frame n is due at
// n/fps seconds and sample k of the sound track sounds from unit 1000 * k on.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/pace/pace_ladder.h"

namespace platform {

class RenderClock {
  __extension__ using Wide = __int128;

 public:
  static constexpr int64_t kPassUnits = 1000;
  static constexpr int64_t kFarAway = 1'000'000'000'000'000'000;

  RenderClock(Pace pace, int fps) : pace_(pace), fps_(fps) {}

  int64_t UnitsPerSecond() const { return kPassUnits * pace_; }
  int64_t DelayUnits(unsigned ms) const { return static_cast<int64_t>(ms) * pace_; }
  // A time in seconds (>= 0), held below any sum the clock could overflow in.
  int64_t FromSeconds(double seconds) const {
    const double units = seconds * static_cast<double>(UnitsPerSecond());
    return units < 1e18 ? static_cast<int64_t>(std::llround(units)) : kFarAway;
  }
  double ToSeconds(int64_t units) const {
    return static_cast<double>(units) / static_cast<double>(UnitsPerSecond());
  }
  // Whether frame n is due before unit t (in 128 bits: a key hours away must not overflow).
  bool FrameBefore(int64_t n, int64_t t) const {
    return static_cast<Wide>(n) * UnitsPerSecond() < static_cast<Wide>(t) * fps_;
  }
  // The samples of the track that start before unit t.
  static int64_t SamplesBefore(int64_t t) { return (t + kPassUnits - 1) / kPassUnits; }

 private:
  Pace pace_;
  int fps_;
};

}  // namespace platform
