// Where a seek puts the open file: the program reads its samples 128 bytes at a time from the
// file's start, so the host moves the position only between two of its reads and only to the
// start of one of those blocks (or to the end): the program then reads on as from any file.
// Plain arithmetic over byte offsets.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int64_t kSeekBlock = 128;

// The block start at or below `offset`, within 0..size (size itself for anything past it).
int64_t SeekBlockAt(int64_t offset, int64_t size);
// The block start nearest the position `fraction` (0..1, clamped) of the way into a file of
// `size` bytes.
int64_t SeekToFraction(double fraction, int64_t size);
// From the file's position `at`, `samples` further on (or back, when negative), rounded to the
// nearest whole block: the program's samples jump by exactly what the file's position moves.
int64_t SeekBy(int64_t at, int64_t samples, int64_t size);

}  // namespace platform
