#include "platform/hosts/real/sound_feed.h"

#include <algorithm>
#include <cstring>

#include "platform/hosts/real/clock.h"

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

void SoundFeed::SamplesRead(const uint8_t* data, int n) {
  read_n_ = std::clamp(n, 0, static_cast<int>(read_.size()));
  if (read_n_ > 0) std::memcpy(read_.data(), data, static_cast<size_t>(read_n_));
  read_used_ = 0;
}

// The sample the pass before this one read: the program takes its samples one a pass, in order,
// from the bytes of its last read, and the end-of-data value once a read brought none.
void SoundFeed::PassSample() {
  const uint8_t sample = read_used_ < read_n_ ? read_[read_used_++] : kEndOfDataSample;
  if (on_) {
    batch_.push_back(sample);
    if (batch_.size() >= 4096) Flush();
  }
}

void SoundFeed::Flush() {
  audio_.Queue(batch_.data(), batch_.size());
  batch_.clear();
}

size_t SoundFeed::QueueTarget() const {
  return static_cast<size_t>(static_cast<int64_t>(audio_.rate()) * kQueueNs / 1'000'000'000);
}

// How long the loop is ahead of the device: what is queued beyond the target, in time.
int64_t SoundFeed::WaitNs() {
  Flush();
  const size_t queued = audio_.Queued();
  const size_t target = QueueTarget();
  if (audio_.Paused() && queued >= target) audio_.Resume();
  if (queued <= target) return 0;
  return static_cast<int64_t>(queued - target) * 1'000'000'000 / audio_.rate();
}

// While the loop waits the device plays silence, kept queued so that the samples after the
// wait neither rush to fill the queue nor come late.
void SoundFeed::FeedSilence() {
  if (!on_) return;
  Flush();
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
bool SoundFeed::Start(PaceControl& pace_control) {
  const Pace pace = pace_control.playing();
  const Pace wanted = pace == kFullPace ? TopRung() : pace;
  Pace rate = audio_.IsOpen() ? audio_.rate() : wanted;
  // The device stays open while sound is off (playing silence): reopened only for a new pace.
  if (!audio_.IsOpen() || opened_for_ != wanted) {
    std::string why;
    rate = wanted;
    while (!audio_.Open(static_cast<int>(rate), &why)) {
      if (why == "no audio device" || rate <= BottomRung()) {
        on_ = false;
        note_ = "no sound: " + why;
        return false;
      }
      rate = SlowerPace(rate);
    }
    opened_for_ = wanted;
  }
  on_ = true;
  batch_.clear();
  if (rate < wanted) {
    note_ = "sound at " + PaceText(rate) + " (the device's highest)";
  } else if (pace == kFullPace) {
    note_ = "sound on at " + PaceText(rate);
  } else {
    note_ = "sound on";
  }
  pace_control.pacer().SetPace(rate, NowNs());
  return true;
}

void SoundFeed::Stop(PaceControl& pace_control) {
  // Paused, the device plays silence until sound comes back.
  audio_.Pause();
  on_ = false;
  batch_.clear();
  note_.clear();
  pace_control.pacer().SetPace(pace_control.playing(), NowNs());
}

void SoundFeed::Toggle(PaceControl& pace_control) {
  if (on_) {
    Stop(pace_control);
  } else if (!pace_control.source_known()) {
    requested_ = !requested_;  // at the prompt: on once the samples come
    note_ = requested_ ? "sound on" : "";
  } else {
    Start(pace_control);
  }
}

}  // namespace platform
