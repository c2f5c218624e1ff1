#include "display/trace_sweep.h"

#include "display/panel_rects.h"
#include "display/status_panel.h"
#include "display/xy_panel.h"
#include "platform/platform.h"
#include "state/scope_state.h"

namespace {

constexpr int kTraceOriginX = 40;
constexpr int kSampleOriginY = 200;
constexpr int kMiddleRow = 325;

// The pause (if P was the last key) and the wait, common to both variants of the sweep end.
void PauseAndWait() {
  if (UpCase(Scope.LastKey) == 'P') {
    Scope.SavedDelay = Scope.SweepDelay;
    Scope.SweepDelay = 500;
    RefreshStatus();
    // The key that ends the pause is not read: the loop's key poll handles it.
    while (!KeyPressed()) {
    }
    Scope.LastKey = ' ';
    Scope.SweepDelay = Scope.SavedDelay;
  }
  Delay(static_cast<unsigned>(Scope.SweepDelay));
  SetFillStyle(1, 0);
}

void StartNextSweep() {
  Scope.NodeIndex = 0;
  Scope.TraceX = 0;
  Scope.PrevX = 0;
  Scope.PrevY = kMiddleRow;
}

}  // namespace

void TraceStep() {
  SetColor(Scope.TraceColor);
  ++Scope.NodeIndex;
  Scope.TraceX += Scope.StepWidth;
  if (Scope.BottomOn == 0) {
    TopOnlyStep();
    return;
  }
  int y = Scope.Sample + kSampleOriginY;
  PutPixel(Scope.TraceX + kTraceOriginX, y, Scope.TraceColor);
  Line(Scope.PrevX + kTraceOriginX, Scope.PrevY, Scope.TraceX + kTraceOriginX, y);
  Scope.PrevX = Scope.TraceX;
  Scope.PrevY = static_cast<int16_t>(y);
  if (Scope.TopOn == 1) PlotXY();
  if (Scope.NodeIndex > Scope.NodeCount) {
    PauseAndWait();
    BarRect(BottomPanelRect);
    if (Scope.TopOn == 1) BarRect(TopPanelRect);
    StartNextSweep();
  }
}

void TopOnlyStep() {
  Scope.PrevX = Scope.TraceX;
  Scope.PrevY = static_cast<int16_t>(Scope.Sample + kSampleOriginY);
  if (Scope.TopOn == 1) PlotXY();
  if (Scope.NodeIndex > Scope.NodeCount) {
    PauseAndWait();
    BarRect(TopPanelRect);
    StartNextSweep();
  }
}
