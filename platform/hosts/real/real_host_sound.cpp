// The real host's sound: every sample the program reads, played at the pace's rate while sound
// is on; the audio device's queue then sets the pace.
#include <algorithm>
#include <cstring>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"

namespace platform {

namespace {

// What the sample source gives for a pass whose read brought nothing (the end of the data).
constexpr uint8_t kEndOfDataSample = 26;
// The sound of the loop standing still (unsigned 8-bit silence).
constexpr uint8_t kSilence = 128;
// How far the sound may run ahead of the device: the picture leads the sound by about this
// much, and the loop may stall this long (a busy machine) before the device runs dry.
constexpr int64_t kQueueNs = 60 * kMs;

}  // namespace

void RealHost::SamplesRead(const uint8_t* data, int n) {
  strip_.SamplesRead(n);
  read_n_ = std::clamp(n, 0, static_cast<int>(read_.size()));
  if (read_n_ > 0) std::memcpy(read_.data(), data, static_cast<size_t>(read_n_));
  read_used_ = 0;
}

// The sample the pass before this one read: the program takes its samples one a pass, in order,
// from the bytes of its last read, and the end-of-data value once a read brought none.
void RealHost::PassSample() {
  const uint8_t sample = read_used_ < read_n_ ? read_[read_used_++] : kEndOfDataSample;
  if (sound_on_) {
    sound_batch_.push_back(sample);
    if (sound_batch_.size() >= 4096) FlushSound();
  }
}

void RealHost::FlushSound() {
  audio_.Queue(sound_batch_.data(), sound_batch_.size());
  sound_batch_.clear();
}

size_t RealHost::QueueTarget() const {
  return static_cast<size_t>(static_cast<int64_t>(audio_.rate()) * kQueueNs / 1'000'000'000);
}

// How long the loop is ahead of the device: what is queued beyond the target, in time.
int64_t RealHost::SoundWaitNs() {
  FlushSound();
  const size_t queued = audio_.Queued();
  const size_t target = QueueTarget();
  if (audio_.Paused() && queued >= target) audio_.Resume();
  if (queued <= target) return 0;
  return static_cast<int64_t>(queued - target) * 1'000'000'000 / audio_.rate();
}

// While the loop waits the device plays silence, kept queued so that the samples after the
// wait neither rush to fill the queue nor come late.
void RealHost::FeedSilence() {
  if (!sound_on_) return;
  FlushSound();
  const size_t queued = audio_.Queued();
  const size_t target = QueueTarget();
  if (queued < target) {
    const std::vector<uint8_t> silence(target - queued, kSilence);
    audio_.Queue(silence.data(), silence.size());
  }
  if (audio_.Paused()) audio_.Resume();
}

// The rate the sound plays at: the pace's, the ladder's top for full, and the device's highest
// where the device takes less.
bool RealHost::StartSound() {
  const Pace pace = pace_.current();
  const Pace wanted = pace == kFullPace ? TopRung() : pace;
  Pace rate = audio_.IsOpen() ? audio_.rate() : wanted;
  // The device stays open while sound is off (playing silence): reopened only for a new pace.
  if (!audio_.IsOpen() || sound_opened_for_ != wanted) {
    std::string why;
    rate = wanted;
    while (!audio_.Open(static_cast<int>(rate), &why)) {
      if (why == "no audio device" || rate <= BottomRung()) {
        sound_on_ = false;
        sound_note_ = "no sound: " + why;
        return false;
      }
      rate = SlowerPace(rate);
    }
    sound_opened_for_ = wanted;
  }
  sound_on_ = true;
  sound_batch_.clear();
  if (rate < wanted) {
    sound_note_ = "sound at " + PaceText(rate) + " (the device's highest)";
  } else if (pace == kFullPace) {
    sound_note_ = "sound on at " + PaceText(rate);
  } else {
    sound_note_ = "sound on";
  }
  pacer_.SetPace(rate, NowNs());
  return true;
}

void RealHost::StopSound() {
  // Paused, the device plays silence until sound comes back.
  audio_.Pause();
  sound_on_ = false;
  sound_batch_.clear();
  sound_note_.clear();
  pacer_.SetPace(pace_.current(), NowNs());
}

void RealHost::ToggleSound() {
  if (sound_on_) {
    StopSound();
  } else if (!pace_.source_known()) {
    sound_requested_ = !sound_requested_;  // at the prompt: on once the samples come
    sound_note_ = sound_requested_ ? "sound on" : "";
  } else {
    StartSound();
  }
  ShowTitle();
}

}  // namespace platform
