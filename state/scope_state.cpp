#include "state/scope_state.h"

ScopeState Scope;
uint32_t RandomSeed = 0;

void ResetScopeState() {
  Scope = ScopeState{};
  RandomSeed = 0;
}
