#include "platform/hosts/real/changed_rows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

uint64_t Word(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

bool Joins(const RowRun& run, int left, int right, int run_cost) {
  const int rows = run.end - run.first;
  const int joined = (rows + 1) * (std::max(run.right, right) - std::min(run.left, left));
  const int apart = rows * (run.right - run.left) + (right - left);
  return joined - apart <= run_cost;
}

}  // namespace

// Eight columns at a time, from each end (most changed rows change in a few columns).
bool DifferingColumns(const uint8_t* now, const uint8_t* was, int width, int* a, int* b) {
  static_assert(std::endian::native == std::endian::little);
  int left = 0;
  uint64_t diff = 0;
  while (left < width && (diff = Word(now + left) ^ Word(was + left)) == 0) left += 8;
  if (left == width) return false;
  *a = left + std::countr_zero(diff) / 8;
  int right = width;
  while ((diff = Word(now + right - 8) ^ Word(was + right - 8)) == 0) right -= 8;
  *b = right - std::countl_zero(diff) / 8;
  return true;
}

void TakeChangedRows(const Framebuffer& fb, Framebuffer& shown, ChangedRows& changed,
                     int run_cost) {
  changed.count = 0;
  changed.rows = 0;
  for (int band = 0; band < kBands; ++band) {
    if (!fb.BandDrawn(band)) continue;
    for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y) {
      const uint8_t* now = fb.pixels.data() + y * kScreenWidth;
      uint8_t* was = shown.Row(y);
      int left = 0;
      int right = 0;
      static_assert(kScreenWidth % 8 == 0);
      if (!DifferingColumns(now, was, kScreenWidth, &left, &right)) continue;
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
