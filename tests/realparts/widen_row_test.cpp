// The row widening of every present: the fast path gives the pixels of the plain one, at every
// scale, for widths that are and are not a multiple of its block, whatever the high bits hold,
// into rows that line up with 16 bytes (long ones are streamed past the cache) and rows that
// do not.
#include "platform/hosts/real/widen_row.h"

#include <gtest/gtest.h>

#include <cstdint>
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
      for (size_t offset : {0, 1, 3}) {
        // 16-byte aligned storage, the row starting `offset` pixels into it.
        const size_t size = static_cast<size_t>(count * scale) + 8;
        std::vector<uint32_t> fast_store(size + 8, 7);
        std::vector<uint32_t> plain_store = fast_store;
        uint32_t* fast = fast_store.data();
        while ((reinterpret_cast<uintptr_t>(fast) & 15) != 0) ++fast;
        fast += offset;
        uint32_t* plain = plain_store.data() + (fast - fast_store.data());
        platform::WidenRow(fast, src.data(), count, palette, scale);
        platform::WidenRowPlain(plain, src.data(), count, palette, scale);
        EXPECT_EQ(fast_store, plain_store)
            << "scale " << scale << ", " << count << " pixels, " << offset << " past 16 bytes";
      }
    }
  }
}

}  // namespace
