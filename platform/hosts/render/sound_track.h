// The render's sound track at the pace's rate, unsigned 8-bit, shaped as a speaker plays it
// (platform/sound/sound_shaper.h): each pass's sample at the pass's own time, silence while the
// loop waits (a sweep end's Delay, the pause) and after the end of the data, and the ramps where
// the sound stops and starts. The ramp up into a sample is laid over the end of the silence
// before it, so the sample still sounds at its time; only where that silence is too short for
// the ramp do the samples after it come a few late, until the next wait. At the track's start,
// where nothing came before, the ramp is made steeper to fit instead: the first sample is on
// time. Handed on in blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sound/sound_shaper.h"

namespace platform {

class SoundTrack {
 public:
  using Sink = std::function<void(const uint8_t* samples, size_t n)>;

  SoundTrack(int rate, Sink sink) : shaper_(rate), sink_(std::move(sink)) {}

  // A data sample due at track position `index`; silence before it.
  void Sample(int64_t index, uint8_t value);
  // Silence up to (not including) position `index`.
  void SilenceTo(int64_t index);
  // Hands on everything held.
  void Flush();
  int64_t Length() const { return handed_ + static_cast<int64_t>(held_.size()); }

 private:
  void HandOnAllBut(size_t keep);

  SoundShaper shaper_;
  Sink sink_;
  std::vector<uint8_t> held_;  // the end of the track, not yet handed on
  std::vector<uint8_t> data_;  // one sample with its ramp, as the shaper gives it
  int64_t handed_ = 0;
  size_t resting_ = 0;    // samples at the end of held_ that are rest after silence
  bool sounded_ = false;  // a data sample has been laid
};

}  // namespace platform
