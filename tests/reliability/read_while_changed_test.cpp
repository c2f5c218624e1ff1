// A sample file that is truncated, deleted or replaced while the program reads it: the program
// keeps going on what the open file still holds, then on the end-of-file value, with no error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "tests/program/replay_fixture.h"
#include "tests/reliability/program_run.h"

namespace {

using reliability::RunOn;
using reliability::TypedLine;

// Calls `change` at the start of pass `at`, and keeps every pass's sample.
class ChangingHost : public platform::HeadlessHost {
 public:
  ChangingHost(const std::string& name, long passes, long at, std::function<void()> change)
      : HeadlessHost(TypedLine(name), passes, true), at_(at), change_(std::move(change)) {
    CallEveryPass();
  }

  void PassStarts() override {
    // The pass starting now is counted already.
    if (PassesStarted() > 1) samples.push_back(Scope.Sample);
    if (PassesStarted() == at_) change_();
    HeadlessHost::PassStarts();
  }

  std::vector<int> samples;  // of every pass that ran

 private:
  long at_;
  std::function<void()> change_;
};

// 100..199 over and over: no byte is the end-of-file value 26.
std::string Pattern(int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(100 + i % 100));
  return bytes;
}

struct Change {
  const char* what;
  std::function<void(const std::string& path)> act;
  int data_samples;  // samples that still come from the file; 26 after them
};

class ChangedWhileRead : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedWhileRead, ReadingGoesOnFromWhatTheOpenFileHolds) {
  constexpr int kLength = 1000;
  constexpr long kPasses = 1200;
  testing_support::TempFile f(Pattern(kLength));
  const std::string path = f.path();
  // By pass 200 two reads of 128 have been made: bytes 0..255 are in hand or used.
  ChangingHost host(path, kPasses, 200, [&] { GetParam().act(path); });
  auto end = RunOn(host);
  EXPECT_EQ(end.ended, "passes");
  ASSERT_EQ(host.samples.size(), static_cast<size_t>(kPasses));
  const std::string expected = Pattern(kLength);
  for (int i = 0; i < kPasses; ++i) {
    int want = i < GetParam().data_samples ? static_cast<unsigned char>(expected[i]) : 26;
    ASSERT_EQ(host.samples[i], want) << "sample " << i + 1;
  }
  unlink(path.c_str());  // the replacement, if any
}

void TruncateTo(const std::string& path, off_t size) {
  ASSERT_EQ(truncate(path.c_str(), size), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedWhileRead,
    ::testing::Values(
        Change{"truncated_behind_the_reader", [](auto& p) { TruncateTo(p, 150); }, 256},
        Change{"truncated_to_nothing", [](auto& p) { TruncateTo(p, 0); }, 256},
        Change{"truncated_ahead_of_the_reader", [](auto& p) { TruncateTo(p, 300); }, 300},
        Change{"deleted", [](auto& p) { ASSERT_EQ(unlink(p.c_str()), 0); }, 1000},
        Change{"replaced_under_the_same_name",
               [](auto& p) {
                 ASSERT_EQ(unlink(p.c_str()), 0);
                 FILE* other = std::fopen(p.c_str(), "wb");
                 ASSERT_NE(other, nullptr);
                 std::fputs("a different file", other);
                 std::fclose(other);
               },
               1000}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
