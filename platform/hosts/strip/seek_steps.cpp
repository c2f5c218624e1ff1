#include "platform/hosts/strip/seek_steps.h"

namespace platform {

int64_t SeekBlockAt(int64_t offset, int64_t size) {
  if (size <= 0 || offset <= 0) return 0;
  if (offset >= size) return size;
  return offset / kSeekBlock * kSeekBlock;
}

int64_t SeekToFraction(double fraction, int64_t size) {
  if (!(fraction > 0)) return 0;  // NaN too
  if (fraction >= 1) return size > 0 ? size : 0;
  const auto at = static_cast<int64_t>(fraction * static_cast<double>(size));
  return SeekBlockAt(at + kSeekBlock / 2, size);
}

int64_t SeekBy(int64_t at, int64_t samples, int64_t size) {
  const int64_t half = kSeekBlock / 2;
  const int64_t blocks =
      samples >= 0 ? (samples + half) / kSeekBlock : -((-samples + half) / kSeekBlock);
  const int64_t to = at + blocks * kSeekBlock;
  // Off the block grid (the end of a file whose size is no whole number of blocks): back onto it.
  return SeekBlockAt(to, size);
}

}  // namespace platform
