// The picture held back by the sound's lead while sound plays: each frame the host would show
// is kept as it stands, with the time its samples will be heard, and shown then, so that the
// picture and its sound are seen and heard together. Arithmetic and copies only: the host reads
// the clock and presents.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/graph/framebuffer.h"

namespace platform {

class PictureDelay {
 public:
  // Keeps `screen` as it stands, holding `samples`, to be shown at `due_ns`, and clears the
  // screen's shown marks: they go with the copy.
  void Keep(Framebuffer& screen, int64_t samples, int64_t due_ns);
  bool empty() const { return kept_.empty(); }
  // When the next kept picture is due (INT64_MAX: none kept).
  int64_t NextDueNs() const;
  // The newest kept picture due by `now`, marked with every band drawn since the last one
  // shown, and the samples it holds; null when none is due. Valid until the next call.
  const Framebuffer* Due(int64_t now, int64_t* samples);
  // The sound stopped: nothing is held back. The bands drawn in what was kept are marked on
  // `screen` again, which is then shown as it stands.
  void Release(Framebuffer& screen);

 private:
  struct Kept {
    std::unique_ptr<Framebuffer> picture;
    int64_t samples = 0;
    int64_t due_ns = 0;
  };
  // More than this many frames held (a lead of over half a second) is more than any sound
  // device holds: the oldest is let go, its marks passed on.
  static constexpr size_t kMostKept = 32;

  std::unique_ptr<Framebuffer> Spare();
  static void PassMarks(const Framebuffer& from, Framebuffer& to);

  std::deque<Kept> kept_;  // oldest first
  std::unique_ptr<Framebuffer> shown_;
  std::vector<std::unique_ptr<Framebuffer>> spare_;
};

}  // namespace platform
