#include "app/drift.h"

#include "state/scope_state.h"

int16_t RandomBelow(uint16_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;
  return static_cast<int16_t>((RandomSeed >> 16) % n);
}

void DriftStep() {
  Scope.Drift += Scope.DriftDir == -1 ? -3 : Scope.DriftDir == 1 ? 3 : 0;
  if (Scope.Drift < Scope.DriftLow || Scope.Drift > Scope.DriftHigh) {
    Scope.DriftDir = Scope.DriftDir == 1 ? -1 : 1;
    Scope.DriftHigh = RandomBelow(255);
    Scope.DriftLow = RandomBelow(255);
    if (Scope.DriftHigh < 190) Scope.DriftHigh = 190;
    if (Scope.DriftLow > 100) Scope.DriftLow = 100;
    Scope.Drift += Scope.DriftDir == 1 ? 3 : -3;
  }
}
