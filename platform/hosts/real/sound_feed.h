// The real host's sound: the sample the program takes in each pass, played at the pace's rate
// while sound is on, on the sound device (which it owns); the device's queue then sets the pace.
// Waits, the pause and the end of the data are silence, reached and left over ramps.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hosts/pace_control.h"
#include "platform/hosts/real/sound_device.h"

namespace platform {

class SoundFeed {
 public:
  // Sound on once the samples come (the command line's, or F12 at the prompt).
  void SetRequested(bool on) { requested_ = on; }
  bool requested() const { return requested_; }
  bool on() const { return on_; }
  // What the title says of the sound.
  const std::string& note() const { return note_; }

  // The sample the program took in a pass, or the end of the data (host.h).
  void SampleTaken(uint8_t sample, bool ended) {
    if (!on_) return;
    if (ended) {
      device_.Silence();
    } else {
      device_.Data(sample);
    }
  }

  // How long the loop is ahead of the device (0: not ahead). While sound plays this is the
  // pace's clock.
  int64_t WaitNs() const;
  // While the loop waits (a sweep end, the pause, data), the latest time the feed wants to be
  // called (Idle): a device switched off is closed once its fading out has been heard; none
  // (INT64_MAX) otherwise. While the loop draws, WaitNs is its deadline.
  int64_t IdleDeadlineNs(int64_t now) const;
  // Often, drawing or waiting: closes a device switched off once it is quiet.
  void Idle();
  // In each wait of the loop: what was queued plays now, short of the usual head start.
  void Waiting() {
    device_.Release();
    Idle();
  }

  // Sound at the pace's rate; the pace's schedule follows the rate the device plays at. False,
  // with a note why, when there is no device for it.
  bool Start(PaceControl& pace);
  // Sound off; the schedule goes back to the pace.
  void Stop(PaceControl& pace);
  // F12: on or off; before the samples come, on or off once they do.
  void Toggle(PaceControl& pace);
  // The device closed (with the window), what it played faded out first.
  void Close();

 private:
  size_t HeadStart() const;  // the queue's time ahead of the device, in samples
  size_t QueueTarget() const;

  SoundDevice device_;
  bool requested_ = false;
  bool on_ = false;
  bool missing_ = false;  // sound wanted, and no device for it
  bool been_on_ = false;
  bool closing_ = false;  // off: the device fades out, closed once quiet
  Pace opened_for_ = -1;  // the pace the device was opened for
  std::string note_;      // what the title says of the sound
};

}  // namespace platform
