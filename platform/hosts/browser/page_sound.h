// The page's sound: the sample the program takes in each pass, handed to the page in batches
// at the browser host's waits; the page plays them at the pace's rate in an AudioWorklet
// (web/sound.js), shaped as on the desktop: silence in waits and after the end, ramps at every
// start and stop. F12 switches it on and off; the title says which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hosts/pace_control.h"

namespace platform {

class PageSound {
 public:
  bool on() const { return on_; }
  const std::string& note() const { return note_; }

  void SampleTaken(uint8_t sample, bool ended);
  // Hands what was taken to the page: before each wait, since the page runs only then.
  // `release`: the loop waits for more than the pace (a sweep end, the pause, data), so what
  // is queued plays now even short of its head start.
  void Flush(bool release);

  // F12. Before the samples come, sound is chosen for when they do.
  void Toggle(PaceControl& pace);
  // The pace started or changed: sound that is on plays at its rate.
  void PaceChanged(PaceControl& pace);

 private:
  bool Start(PaceControl& pace);
  void Stop(PaceControl& pace);

  bool wanted_ = false;  // F12 on
  bool on_ = false;      // playing
  bool been_on_ = false;
  std::string note_;
  std::vector<uint16_t> batch_;
};

}  // namespace platform
