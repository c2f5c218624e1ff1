#include "display/xy_panel.h"

#include "platform/platform.h"
#include "state/scope_state.h"

void PlotXY() {
  int v = Scope.Mode == 1 ? Scope.Sample : Scope.Drift;
  Scope.XYBase = static_cast<int16_t>(Scope.XYBase + (v - 129));
  PutPixel(Scope.XYBase - 145, (Scope.Sample + 80) / 2, Scope.TraceColor);
  // Only the very first dot of a run is placed from the start value 300.
  Scope.XYBase = 320;
}
