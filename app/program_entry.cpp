#include "app/program.h"
#include "app/sample_source.h"
#include "platform/platform.h"
#include "state/scope_state.h"

void LumatrelMain() {
  ClrScr();
  SetupScreen();
  RunScope();
  CloseGraph();
  platform::ProgramEnd(0);
}

void ResetProgram() {
  // A run cut short by a pass limit may hold its file open.
  if (Scope.SampleFile.open && Scope.SampleFile.handle > 2) {
    platform::DosClose(Scope.SampleFile.handle);
  }
  ResetScopeState();
}
