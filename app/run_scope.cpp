#include "app/drift.h"
#include "app/program.h"
#include "app/sample_source.h"
#include "controls/handle_key.h"
#include "display/trace_sweep.h"
#include "platform/platform.h"
#include "state/scope_state.h"

void RunScope() {
  platform::LoopStarts();
  OpenSampleFile();
  for (;;) {
    platform::PassStarts();
    Scope.Sample = ReadSample();
    if (Scope.Mode == 2 && Scope.TopOn == 1) DriftStep();
    TraceStep();
    if (KeyPressed()) {
      HandleKey();
      if (UpCase(Scope.LastKey) == 'Q') break;
    }
  }
  CloseSampleFile();
}
