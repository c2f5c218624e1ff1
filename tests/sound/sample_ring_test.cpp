#include "platform/sound/sample_ring.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(SampleRing, KeepsOrderAndRefusesWhenFull) {
  SampleRing<4> ring;
  uint16_t slot = 0;
  EXPECT_FALSE(ring.Peek(&slot));
  for (uint16_t v : std::vector<uint16_t>{1, 2, kRingSilence, 255}) EXPECT_TRUE(ring.Push(v));
  EXPECT_FALSE(ring.Push(7));
  EXPECT_EQ(ring.Size(), 4u);
  std::vector<uint16_t> got;
  while (ring.Peek(&slot)) {
    got.push_back(slot);
    ring.Pop();
  }
  EXPECT_EQ(got, (std::vector<uint16_t>{1, 2, kRingSilence, 255}));
  EXPECT_TRUE(ring.Push(9));  // room again, across the wrap
  ring.Clear();
  EXPECT_EQ(ring.Size(), 0u);
}

// A writer and a reader on two threads: every sample arrives once, in order.
TEST(SampleRing, OneWriterOneReaderLoseNothing) {
  SampleRing<64> ring;
  constexpr int kCount = 200000;
  std::thread writer([&] {
    for (int i = 0; i < kCount;) {
      if (ring.Push(static_cast<uint16_t>(i % 257))) ++i;
    }
  });
  int next = 0;
  bool in_order = true;
  while (next < kCount) {
    uint16_t slot = 0;
    if (!ring.Peek(&slot)) continue;
    in_order = in_order && slot == next % 257;
    ring.Pop();
    ++next;
  }
  writer.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(ring.Size(), 0u);
}

}  // namespace
}  // namespace platform
