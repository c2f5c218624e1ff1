#include "platform/hosts/real/changed_rows.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The columns a .. b - 1 hold every difference of two rows that differ.
void DifferingColumns(const uint8_t* now, const uint8_t* was, int* a, int* b) {
  int left = 0;
  while (now[left] == was[left]) ++left;
  int right = kScreenWidth;
  while (now[right - 1] == was[right - 1]) --right;
  *a = left;
  *b = right;
}

bool Joins(const RowRun& run, int left, int right, int run_cost) {
  const int rows = run.end - run.first;
  const int joined = (rows + 1) * (std::max(run.right, right) - std::min(run.left, left));
  const int apart = rows * (run.right - run.left) + (right - left);
  return joined - apart <= run_cost;
}

}  // namespace

void TakeChangedRows(const Framebuffer& fb, Framebuffer& shown, ChangedRows& changed,
                     int run_cost) {
  changed.count = 0;
  changed.rows = 0;
  for (int band = 0; band < kBands; ++band) {
    if (!fb.BandDrawn(band)) continue;
    for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y) {
      const uint8_t* now = fb.pixels.data() + y * kScreenWidth;
      uint8_t* was = shown.Row(y);
      if (std::memcmp(now, was, kScreenWidth) == 0) continue;
      int left = 0;
      int right = 0;
      DifferingColumns(now, was, &left, &right);
      std::memcpy(was, now, kScreenWidth);
      ++changed.rows;
      if (changed.count > 0 && changed.runs[changed.count - 1].end == y &&
          Joins(changed.runs[changed.count - 1], left, right, run_cost)) {
        RowRun& run = changed.runs[changed.count - 1];
        run.end = y + 1;
        run.left = std::min(run.left, left);
        run.right = std::max(run.right, right);
      } else {
        changed.runs[changed.count++] = RowRun{y, y + 1, left, right};
      }
    }
  }
}

}  // namespace platform
