// The sample source: the file named at the prompt as an endless stream of bytes, 26 after the
// end of the data.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr uint8_t kEndOfFileSample = 26;

void BindSampleFile(std::string_view name);
void OpenSampleFile();
uint8_t ReadSample();
void CloseSampleFile();
