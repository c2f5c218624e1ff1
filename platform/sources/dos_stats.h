// Counts of what the file services asked of the operating system (the replay tool reports them).
#pragma once

namespace platform {

inline long DosReadCalls = 0;
// The system reads those made (a stream's buffer serves many; a file's end stands a while).
inline long DosSystemReads = 0;
inline void ResetDosStats() {
  DosReadCalls = 0;
  DosSystemReads = 0;
}

}  // namespace platform
