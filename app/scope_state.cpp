#include "app/scope_state.h"

ScopeState Scope;
