// The samples between the loop, which writes them, and a sound device's own thread, which plays
// them: one writer, one reader, no lock. A slot holds a data sample (0..255) or kRingSilence, a
// sample's time of silence (a pass after the end of the data).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr uint16_t kRingSilence = 256;

template <size_t kSlots>
class SampleRing {
  static_assert((kSlots & (kSlots - 1)) == 0, "a power of two");

 public:
  // The writer's side. False when the ring is full (the sample is not kept).
  bool Push(uint16_t slot) {
    const size_t w = write_.load(std::memory_order_relaxed);
    if (w - read_.load(std::memory_order_acquire) >= kSlots) return false;
    slots_[w & (kSlots - 1)] = slot;
    write_.store(w + 1, std::memory_order_release);
    return true;
  }
  // Slots written and not yet taken; either side.
  size_t Size() const {
    return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
  }

  // The reader's side: the oldest slot, left in place; Pop takes it; Clear takes them all.
  bool Peek(uint16_t* slot) const {
    const size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return false;
    *slot = slots_[r & (kSlots - 1)];
    return true;
  }
  void Pop() { read_.store(read_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  void Clear() { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }

 private:
  // Left unset: a slot is read only after it is written, and a ring never used (the sound off)
  // keeps its pages untouched, out of the program's resident memory.
  std::array<uint16_t, kSlots> slots_;
  std::atomic<size_t> write_{0};
  std::atomic<size_t> read_{0};
};

}  // namespace platform
