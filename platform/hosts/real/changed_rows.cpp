#include "platform/hosts/real/changed_rows.h"

#include <cstring>

namespace platform {

void TakeChangedRows(const Framebuffer& fb, Framebuffer& shown, ChangedRows& changed) {
  changed.count = 0;
  changed.rows = 0;
  for (int band = 0; band < kBands; ++band) {
    if (!fb.BandDrawn(band)) continue;
    for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y) {
      const uint8_t* now = fb.pixels.data() + y * kScreenWidth;
      uint8_t* was = shown.Row(y);
      if (std::memcmp(now, was, kScreenWidth) == 0) continue;
      std::memcpy(was, now, kScreenWidth);
      ++changed.rows;
      if (changed.count > 0 && changed.runs[changed.count - 1].end == y) {
        changed.runs[changed.count - 1].end = y + 1;
      } else {
        changed.runs[changed.count++] = RowRun{y, y + 1};
      }
    }
  }
}

}  // namespace platform
