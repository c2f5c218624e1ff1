#include "platform/hosts/real/sound_feed.h"

#include <limits>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/sound_words.h"

namespace platform {

namespace {

// How far the loop may run ahead of the device: the picture leads the sound by about this
// much and the device's buffer, and the loop may stall this long (a busy machine) before the
// device runs short. The queue holds what the device takes at once beyond this.
constexpr int64_t kQueueNs = 20 * kMs;
// While a device switched off fades out, the host looks at it this often.
constexpr int64_t kClosingLookNs = 10 * kMs;

}  // namespace

size_t SoundFeed::QueueTarget() const {
  return static_cast<size_t>(device_.take()) + HeadStart();
}

size_t SoundFeed::HeadStart() const {
  return static_cast<size_t>(static_cast<int64_t>(device_.rate()) * kQueueNs / 1'000'000'000);
}

// What is queued beyond the target, in time.
int64_t SoundFeed::WaitNs() const {
  if (!on_) return 0;
  const size_t queued = device_.Queued();
  const size_t target = QueueTarget();
  if (queued <= target) return 0;
  return static_cast<int64_t>(queued - target) * 1'000'000'000 / device_.rate();
}

int64_t SoundFeed::IdleDeadlineNs(int64_t now) const {
  return closing_ ? now + kClosingLookNs : std::numeric_limits<int64_t>::max();
}

void SoundFeed::Idle() {
  if (closing_ && device_.Quiet()) {
    device_.Close();
    closing_ = false;
    opened_for_ = -1;
  }
}

// The rate the sound plays at: the pace's, the ladder's top for full, and the device's highest
// where the device takes less.
bool SoundFeed::Start(PaceControl& pace_control) {
  const Pace pace = pace_control.steady();
  const Pace wanted = pace == kFullPace ? TopRung() : pace;
  Pace rate = device_.IsOpen() ? device_.rate() : wanted;
  // A device still fading out after F12 plays on; one for another pace is opened anew.
  if (!device_.IsOpen() || opened_for_ != wanted) {
    std::string why;
    rate = wanted;
    while (!device_.Open(static_cast<int>(rate), &why)) {
      if (why == "no audio device" || rate <= BottomRung()) {
        on_ = false;
        closing_ = false;
        opened_for_ = -1;
        missing_ = true;
        note_ = why == "no audio device" ? std::string(kNoSoundDeviceNote) : "no sound: " + why;
        return false;
      }
      rate = SlowerPace(rate);
    }
    opened_for_ = wanted;
    device_.SetHeadStart(HeadStart());
  }
  on_ = true;
  been_on_ = true;
  missing_ = false;
  closing_ = false;
  if (rate < wanted) {
    note_ = "sound at " + PaceText(rate) + " (the device's highest)";
  } else if (pace == kFullPace) {
    note_ = "sound on at " + PaceText(rate);
  } else {
    note_ = kSoundOnNote;
  }
  pace_control.pacer().SetPace(rate, NowNs());
  return true;
}

void SoundFeed::Stop(PaceControl& pace_control) {
  // What plays fades out; the device is closed once that has been heard, so that it plays
  // nothing at all while sound is off.
  device_.Hush();
  closing_ = device_.IsOpen();
  on_ = false;
  note_ = kSoundOffNote;
  pace_control.pacer().SetPace(pace_control.playing(), NowNs());
}

void SoundFeed::Toggle(PaceControl& pace_control) {
  if (on_) {
    Stop(pace_control);
  } else if (!pace_control.source_known()) {
    requested_ = !requested_;  // at the prompt: on once the samples come
    note_ = requested_ ? kSoundOnNote : been_on_ ? kSoundOffNote : "";
  } else if (missing_) {
    missing_ = false;  // no longer wanted: nothing to say of a device that is not there
    note_ = been_on_ ? kSoundOffNote : "";
  } else {
    Start(pace_control);
  }
}

void SoundFeed::Close() {
  device_.Close();
  on_ = false;
  closing_ = false;
  opened_for_ = -1;
}

}  // namespace platform
