// The render's sound track at the pace's rate, unsigned 8-bit: each pass's sample at the pass's
// time, silence while the loop waits (a sweep end's Delay, the pause) and after the end of the
// data. Handed on in blocks as it grows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class SoundTrack {
 public:
  static constexpr uint8_t kSilence = 128;
  using Sink = std::function<void(const uint8_t* samples, size_t n)>;

  explicit SoundTrack(Sink sink) : sink_(std::move(sink)) {}

  // The sample of a pass that starts at track position `index` (>= Length()); silence before.
  void Sample(int64_t index, uint8_t value);
  // Silence up to (not including) position `index`.
  void SilenceTo(int64_t index);
  // Hands on what is held.
  void Flush();
  int64_t Length() const { return length_; }

 private:
  void Put(uint8_t value);

  Sink sink_;
  std::vector<uint8_t> block_;
  int64_t length_ = 0;
};

}  // namespace platform
