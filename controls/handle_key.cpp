#include "controls/handle_key.h"

#include "display/panel_rects.h"
#include "display/status_panel.h"
#include "platform/platform.h"
#include "state/scope_state.h"

void HandleKey() {
  Scope.LastKey = ReadKey();
  char key = UpCase(Scope.LastKey);
  if (key == '-') {
    --Scope.NodeCount;
  } else if (key == '+') {
    ++Scope.NodeCount;
  } else if (key == '1') {
    Scope.SweepDelay = 0;
  } else if (key >= '2' && key <= '9') {
    Scope.SweepDelay = static_cast<int16_t>((key - '1') * 50);
  } else if (key == '0') {
    Scope.SweepDelay = 450;
  } else if (key == 'B') {
    Scope.BottomOn = Scope.BottomOn == 1 ? 0 : 1;
    if (Scope.BottomOn == 0) BarRect(BottomPanelRect);
  } else if (key == 'T') {
    Scope.TopOn = Scope.TopOn == 1 ? 0 : 1;
    if (Scope.TopOn == 0) BarRect(TopPanelRect);
  } else if (key == 'M') {
    Scope.Mode = Scope.Mode == 1 ? 2 : 1;
  } else if (key == 'C') {
    ++Scope.TraceColor;
    if (Scope.TraceColor > 15) Scope.TraceColor = 1;
  }
  // P and Q: nothing here; the sweep end and the loop look at LastKey.
  if (Scope.NodeCount < 22) Scope.NodeCount = 22;
  if (Scope.NodeCount > 70) Scope.NodeCount = 70;
  Scope.StepWidth = static_cast<int16_t>(545 / Scope.NodeCount);
  RefreshStatus();
}
