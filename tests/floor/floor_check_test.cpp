// The benchmarks measure the program against the drawing floor, the same drawing done by the
// simplest code; a floor that drew anything else would make every figure meaningless.
#include "bench/floor_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/recording.h"

namespace {

// A signal that reaches every part of the trace: slow and fast swings, the extremes 0 and 255
// (whose marks fall below the panel), and noise.
std::vector<uint8_t> Signal(size_t n) {
  std::vector<uint8_t> bytes(n);
  uint32_t seed = 12345;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    double wave = 100 * std::sin(i * 0.05) + 27 * std::sin(i * 0.9) + ((seed >> 16) % 31) - 15;
    int v = 128 + static_cast<int>(wave);
    if (i % 997 < 3) v = (i / 997) % 2 ? 255 : 0;
    bytes[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  return bytes;
}

TEST(Floor, DrawsTheProgramsOperationsAndPixels) {
  char path[] = "/tmp/lumatrel-floor-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> bytes = Signal(30000);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  std::string flag = std::string("--recording=") + path;
  char name[] = "floor_check_test";
  char* argv[] = {name, flag.data()};
  int argc = 2;
  ASSERT_TRUE(bench::TakeRecordingArgument(&argc, argv));
  EXPECT_EQ(bench::FloorMismatch(20000), "");
  unlink(path);
}

}  // namespace
