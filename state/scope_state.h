// The scope state: the one set of variables every routine of the program shares.
#pragma once

#include <array>
#include <cstdint>

#include "state/text.h"

// The sample source: the file named at the prompt, read 128 bytes at a time.
struct SampleSource {
  int16_t handle = 0;  // 0 is standard input
  bool open = false;
  Text255 name;  // the whole typed name, handed to the operating system as it stands
  std::array<uint8_t, 128> buffer{};
  int16_t position = 0;  // next byte of buffer to deliver
  int16_t end = 0;       // valid bytes in buffer
};

struct ScopeState {
  int16_t GraphDriver = 0;
  int16_t GraphMode = 0;
  char LastKey = 0;
  uint8_t Sample = 0;
  SampleSource SampleFile;
  int16_t PrevX = 0;
  int16_t PrevY = 0;
  int16_t TraceX = 0;
  int16_t NodeIndex = 0;
  int16_t NodeCount = 0;
  int16_t StepWidth = 0;
  int16_t SweepDelay = 0;
  int16_t SavedDelay = 0;
  int16_t XYBase = 0;
  int16_t DriftDir = 0;
  int16_t BottomOn = 0;
  int16_t TopOn = 0;
  Text255 FileName;
  int16_t Drift = 0;
  int16_t Mode = 0;
  int16_t TraceColor = 0;
  int16_t DriftHigh = 0;
  int16_t DriftLow = 0;
  Text255 NumText;
};

// The one instance, from program start to exit.
extern ScopeState Scope;
// The drift's random generator keeps its own seed beside the state; nothing ever seeds it.
extern uint32_t RandomSeed;

// Every field and the seed as before the start values: a fresh run in the same process.
void ResetScopeState();
