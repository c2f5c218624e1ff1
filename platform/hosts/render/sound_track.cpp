#include "platform/hosts/render/sound_track.h"

#include <algorithm>

namespace platform {

namespace {

constexpr size_t kBlock = 4096;

}  // namespace

void SoundTrack::SilenceTo(int64_t index) {
  const int64_t n = index - Length();
  if (n <= 0) return;
  const size_t before = held_.size();
  shaper_.Silence(static_cast<size_t>(n), held_);
  // The rest level reached: the samples from there on may carry the next ramp up.
  for (size_t i = before; i < held_.size(); ++i) {
    resting_ = held_[i] == kSoundRest ? resting_ + 1 : 0;
  }
  if (held_.size() >= 2 * kBlock) HandOnAllBut(kBlock);
}

void SoundTrack::Sample(int64_t index, uint8_t value) {
  SilenceTo(index);
  data_.clear();
  shaper_.Data(value, data_);
  const size_t ramp = data_.size() - 1;
  // The ramp takes the place of rest samples before the sample, as far as there are any.
  const size_t over = std::min(ramp, resting_);
  held_.resize(held_.size() - over);
  if (over < ramp && !sounded_) {
    // The track's start, with less silence before the first sample than its ramp: the ramp is
    // laid steeper over what there is, so the first sample (and every one after) is on time.
    for (size_t i = 0; i < over; ++i) {
      const int step =
          (static_cast<int>(value) - kSoundRest) * static_cast<int>(i) / static_cast<int>(over);
      held_.push_back(static_cast<uint8_t>(kSoundRest + step));
    }
    held_.push_back(value);
  } else {
    held_.insert(held_.end(), data_.begin(), data_.end());
  }
  sounded_ = true;
  resting_ = 0;
  if (held_.size() >= 2 * kBlock) HandOnAllBut(kBlock);
}

void SoundTrack::HandOnAllBut(size_t keep) {
  // What a ramp may still cover stays held: a rest run longer than the hold is rest anyway.
  const size_t n = held_.size() - keep;
  sink_(held_.data(), n);
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
  handed_ += static_cast<int64_t>(n);
  resting_ = std::min(resting_, held_.size());
}

void SoundTrack::Flush() {
  if (!held_.empty()) HandOnAllBut(0);
}

}  // namespace platform
