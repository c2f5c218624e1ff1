// Where each input/output check stands in the program, as the run-time error report names it
// (segment:offset). One fixed place per check.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOpenSampleCheck = 0x0000'04A7;
inline constexpr uint32_t kReadSampleCheck = 0x0000'04F2;
inline constexpr uint32_t kCloseSampleCheck = 0x0000'0531;
