// The real host's sound: every sample the program reads, played at the pace's rate while sound
// is on, on SDL's audio device (which it owns); the device's queue then sets the pace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hosts/pace_control.h"
#include "platform/hosts/real/sdl_audio.h"

namespace platform {

class SoundFeed {
 public:
  // Sound on once the samples come (the command line's, or F12 at the prompt).
  void SetRequested(bool on) { requested_ = on; }
  bool requested() const { return requested_; }
  bool on() const { return on_; }
  // What the title says of the sound.
  const std::string& note() const { return note_; }

  // The host's markers and the samples' reads (host.h).
  void LoopStarts() { loop_passes_ = 0; }
  void PassStarts() {
    if (loop_passes_++ > 0) PassSample();
  }
  void SamplesRead(const uint8_t* data, int n);

  // How long the loop is ahead of the device (0: not ahead). While sound plays this is the
  // pace's clock.
  int64_t WaitNs();
  // While the loop waits, the device is kept fed with silence.
  void FeedSilence();

  // Sound at the pace's rate; the pace's schedule follows the rate the device plays at. False,
  // with a note why, when there is no device for it.
  bool Start(PaceControl& pace);
  // Sound off; the schedule goes back to the pace.
  void Stop(PaceControl& pace);
  // F12: on or off; before the samples come, on or off once they do.
  void Toggle(PaceControl& pace);
  // The device closed (with the window).
  void Close() { audio_.Close(); }

 private:
  void PassSample();
  void Flush();
  size_t QueueTarget() const;

  SdlAudio audio_;
  bool requested_ = false;
  bool on_ = false;
  Pace opened_for_ = -1;             // the pace the device was opened for
  std::string note_;                 // what the title says of the sound
  std::array<uint8_t, 128> read_{};  // the sample source's last read...
  int read_n_ = 0;
  int read_used_ = 0;  // ...and how many of its bytes the passes have taken
  int64_t loop_passes_ = 0;
  std::vector<uint8_t> batch_;  // samples not yet queued to the device
};

}  // namespace platform
