/*
 * Queues copies of the screen until their due times, then hands out the latest one due. Marks of
 * pictures passed over move to their successor, so bands drawn only there still count as drawn.
 * Buffers are recycled through spare_.
 */
#include "platform/hosts/real/picture_delay.h"

#include <limits>
#include <utility>

namespace platform {

std::unique_ptr<Framebuffer> PictureDelay::Spare() {
  if (spare_.empty()) return std::make_unique<Framebuffer>();
  std::unique_ptr<Framebuffer> picture = std::move(spare_.back());
  spare_.pop_back();
  return picture;
}

void PictureDelay::PassMarks(const Framebuffer& from, Framebuffer& to) {
  for (int band = 0; band < kBands; ++band) {
    if (from.BandDrawn(band)) to.band_marks[band] |= kDrawnSinceShown;
  }
}

// Due times must not decrease between calls, since only the queue's front is checked.
void PictureDelay::Keep(Framebuffer& screen, int64_t samples, int64_t due_ns) {
  if (kept_.size() >= kMostKept) {
    Kept oldest = std::move(kept_.front());
    kept_.pop_front();
    PassMarks(*oldest.picture, *kept_.front().picture);
    spare_.push_back(std::move(oldest.picture));
  }
  Kept kept{Spare(), samples, due_ns};
  kept.picture->pixels = screen.pixels;
  for (int band = 0; band < kBands; ++band) {
    kept.picture->band_marks[band] = screen.BandDrawn(band) ? kDrawnSinceShown : 0;
  }
  kept_.push_back(std::move(kept));
  screen.ClearMarks();
}

int64_t PictureDelay::NextDueNs() const {
  return kept_.empty() ? std::numeric_limits<int64_t>::max() : kept_.front().due_ns;
}

// With pictures due at 10, 20 and 30 and now at 25, the one for 20 is returned carrying 10's
// marks, and 30 stays.
const Framebuffer* PictureDelay::Due(int64_t now, int64_t* samples) {
  if (kept_.empty() || kept_.front().due_ns > now) return nullptr;
  Kept newest = std::move(kept_.front());
  kept_.pop_front();
  while (!kept_.empty() && kept_.front().due_ns <= now) {
    PassMarks(*newest.picture, *kept_.front().picture);
    spare_.push_back(std::move(newest.picture));
    newest = std::move(kept_.front());
    kept_.pop_front();
  }
  // The picture returned last is given up only here, so its pointer holds until a later call
  // returns another.
  if (shown_) spare_.push_back(std::move(shown_));
  shown_ = std::move(newest.picture);
  *samples = newest.samples;
  return shown_.get();
}

// The kept pictures will not be shown, so their marks go back to the live screen.
void PictureDelay::Release(Framebuffer& screen) {
  for (Kept& kept : kept_) {
    PassMarks(*kept.picture, screen);
    spare_.push_back(std::move(kept.picture));
  }
  kept_.clear();
}

}  // namespace platform
