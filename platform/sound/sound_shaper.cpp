#include "platform/sound/sound_shaper.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

int SoundRampStep(int rate) {
  const int ramp_samples = std::max(1, rate * kSoundRampMs / 1000);
  return std::max(1, (128 + ramp_samples - 1) / ramp_samples);
}

namespace {

int FloorDiv(int a, int b) {
  return a / b - (a % b != 0 && a < 0);
}

// One ramp step from `level` towards `target`: to the next grid point of `step` around the
// rest level that way, or onto the target once it is within a step.
int Towards(int level, int target, int step) {
  if (std::abs(target - level) <= step) return target;
  const int k = FloorDiv(level - kSoundRest, step);  // the grid point at or below the level
  if (target > level) return kSoundRest + (k + 1) * step;
  const bool on_grid = (level - kSoundRest) % step == 0;
  return kSoundRest + (on_grid ? k - 1 : k) * step;
}

}  // namespace

SoundShaper::Out SoundShaper::Step(int next) {
  if (next == kSilent) {
    silent_ = true;
    level_ = Towards(level_, kSoundRest, step_);
    return {static_cast<uint8_t>(level_), true};
  }
  if (silent_) {
    level_ = Towards(level_, next, step_);
    if (level_ != next) return {static_cast<uint8_t>(level_), false};
    silent_ = false;
  }
  level_ = next;
  return {static_cast<uint8_t>(next), true};
}

void SoundShaper::Data(uint8_t sample, std::vector<uint8_t>& out) {
  for (;;) {
    const Out o = Step(sample);
    out.push_back(o.value);
    if (o.took) return;
  }
}

void SoundShaper::Silence(size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n; ++i) out.push_back(Step(kSilent).value);
}

}  // namespace platform
