// Counts of what the file services asked of the operating system (the replay tool reports them).
#pragma once

namespace platform {

inline long DosReadCalls = 0;
inline void ResetDosStats() {
  DosReadCalls = 0;
}

}  // namespace platform
