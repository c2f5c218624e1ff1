// What a speaker plays of the samples: unsigned 8-bit, 128 the rest level. The data's samples
// come out as they are; silence (a wait, the pause, sound switched off, the end of the data, a
// device that ran dry) is the rest level; and every change between the two slides there over a
// ramp of a few milliseconds, so that no step is heard where the sound starts or stops. Pure
// arithmetic: any host (a sound device, a sound track) drives it the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr uint8_t kSoundRest = 128;
// How long a ramp from the rest level to either end of the range takes at most.
inline constexpr int kSoundRampMs = 4;

// The largest step a ramp takes at `rate` samples a second. Ramps move on the grid of its
// multiples around the rest level (a sample between them is the data's own).
int SoundRampStep(int rate);

class SoundShaper {
 public:
  explicit SoundShaper(int rate) : step_(SoundRampStep(rate)) {}

  // The next sample to play. `next` is the next data sample (0..255), or kSilent.
  // `took` says whether it was played: false while the ramp towards it plays, so the caller
  // offers it again.
  static constexpr int kSilent = -1;
  struct Out {
    uint8_t value;
    bool took;
  };
  Out Step(int next);

  // The same, appended to `out`: a data sample (after silence, the ramp to it first), and
  // `n` samples of silence (the ramp down to the rest level is the first of them).
  void Data(uint8_t sample, std::vector<uint8_t>& out);
  void Silence(size_t n, std::vector<uint8_t>& out);

  uint8_t level() const { return static_cast<uint8_t>(level_); }
  // At the rest level, with silence played since the last data sample.
  bool resting() const { return silent_ && level_ == kSoundRest; }
  int step() const { return step_; }

 private:
  int step_;
  int level_ = kSoundRest;
  bool silent_ = true;  // the last sample played was not the data's
};

}  // namespace platform
