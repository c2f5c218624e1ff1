// The simulated second channel of stereo mode and its fixed random sequence.
#pragma once

#include <cstdint>

// 0..n-1 from the generator; advances RandomSeed.
int16_t RandomBelow(uint16_t n);
// Moves Drift by 3 and turns between DriftLow and DriftHigh.
void DriftStep();
