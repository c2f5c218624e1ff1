#include "platform/hosts/browser/page_sound.h"

#include "platform/hosts/browser/page.h"
#include "platform/sound/sample_ring.h"

namespace platform {

namespace {
// Batches no longer than this (at 64000 samples a second, 16 ms) between two waits.
constexpr size_t kBatch = 1024;
}  // namespace

void PageSound::SampleTaken(uint8_t sample, bool ended) {
  if (!on_) return;
  batch_.push_back(ended ? kRingSilence : sample);
  if (batch_.size() >= kBatch) Flush(false);
}

void PageSound::Flush(bool release) {
  if (!on_ || (batch_.empty() && !release)) return;
  lumatrel_page_sound(batch_.data(), static_cast<int>(batch_.size()), release ? 1 : 0);
  batch_.clear();
}

bool PageSound::Start(PaceControl& pace) {
  const Pace current = pace.current();
  const Pace rate = current == kFullPace ? TopRung() : current;
  batch_.clear();
  if (!lumatrel_page_sound_start(static_cast<int>(rate))) {
    on_ = false;
    note_ = "no sound device";
    return false;
  }
  on_ = true;
  been_on_ = true;
  note_ = current == kFullPace ? "sound on at " + PaceText(rate) : "sound on";
  // As on the desktop, the loop keeps the sound's rate.
  pace.pacer().SetPace(rate, PageNs(lumatrel_page_now()));
  return true;
}

void PageSound::Stop(PaceControl& pace) {
  if (on_) lumatrel_page_sound_stop();
  on_ = false;
  batch_.clear();
  note_ = been_on_ ? "sound off" : "";
  if (pace.source_known()) pace.pacer().SetPace(pace.current(), PageNs(lumatrel_page_now()));
}

void PageSound::Toggle(PaceControl& pace) {
  wanted_ = !wanted_;
  if (!wanted_) {
    Stop(pace);
  } else if (!pace.source_known()) {
    note_ = "sound on";  // once the samples come
  } else {
    Start(pace);
  }
}

void PageSound::PaceChanged(PaceControl& pace) {
  if (wanted_) Start(pace);
}

}  // namespace platform
