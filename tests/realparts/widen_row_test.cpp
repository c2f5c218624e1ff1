// The row widening of every present: the fast path gives the pixels of the plain one, at every
// scale, for widths that are and are not a multiple of its block, whatever the high bits hold.
#include "platform/hosts/real/widen_row.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(WidenRow, GivesThePixelsOfThePlainLoop) {
  platform::SurfacePalette palette;
  for (int i = 0; i < 16; ++i)
    palette[i] = 0x01020304u * static_cast<uint32_t>(i + 1) ^ 0xA5000000u;
  std::mt19937 rng(3);
  std::vector<uint8_t> src(700);
  for (uint8_t& b : src) b = static_cast<uint8_t>(rng());  // high bits too: only the low 4 count
  for (int scale : {1, 2, 3, 4, 5}) {
    for (int count : {0, 1, 15, 16, 17, 33, 640, 641}) {
      std::vector<uint32_t> fast(static_cast<size_t>(count * scale + 8), 7);
      std::vector<uint32_t> plain = fast;
      platform::WidenRow(fast.data(), src.data(), count, palette, scale);
      platform::WidenRowPlain(plain.data(), src.data(), count, palette, scale);
      EXPECT_EQ(fast, plain) << "scale " << scale << ", " << count << " pixels";
    }
  }
}

}  // namespace
