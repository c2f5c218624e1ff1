#include "platform/hosts/render/sound_track.h"

namespace platform {

namespace {

constexpr size_t kBlock = 4096;

}  // namespace

void SoundTrack::Put(uint8_t value) {
  block_.push_back(value);
  ++length_;
  if (block_.size() >= kBlock) Flush();
}

void SoundTrack::Sample(int64_t index, uint8_t value) {
  SilenceTo(index);
  Put(value);
}

void SoundTrack::SilenceTo(int64_t index) {
  while (length_ < index) Put(kSilence);
}

void SoundTrack::Flush() {
  if (block_.empty()) return;
  sink_(block_.data(), block_.size());
  block_.clear();
}

}  // namespace platform
