#include "app/program.h"
#include "app/sample_source.h"
#include "display/screen_layout.h"
#include "display/status_panel.h"
#include "platform/platform.h"
#include "state/scope_state.h"

namespace {

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
}

}  // namespace

void SetupScreen() {
  Scope.SavedDelay = 0;
  Scope.TraceColor = 10;
  Scope.Drift = 0;
  Scope.Mode = 2;
  Scope.DriftHigh = 255;
  Scope.DriftLow = 0;
  Scope.BottomOn = 1;
  Scope.TopOn = 1;
  Scope.DriftDir = 1;
  Scope.XYBase = 300;
  Scope.SweepDelay = 0;
  Scope.NodeCount = 49;
  Scope.StepWidth = static_cast<int16_t>(545 / Scope.NodeCount);
  Scope.GraphDriver = 9;
  Scope.GraphMode = 2;
  Scope.NodeIndex = 0;
  Scope.TraceX = 1;
  Scope.PrevX = Scope.TraceX;
  Scope.PrevY = 325;
  Scope.LastKey = ' ';

  ClrScr();
  WriteLine("Lumatrel");
  WriteLine("");
  WriteLine("");
  WriteLine("");
  WriteLine("Keys not included on bottom of screen: ");
  WriteLine("");
  WriteLine("C: Change color of oscilliscope");
  WriteLine("M: Change mode (simulated stereo, or mono)");
  WriteLine("");
  WriteLine("");
  WriteText("Enter a FILENAME, including extension (ie FENRO.VOC) >");

  char line[kLineInputMax];
  int length = ReadLine(line);
  Scope.FileName.Assign(std::string_view(line, static_cast<size_t>(length)));
  BindSampleFile(Scope.FileName.View());

  InitGraph(Scope.GraphDriver, Scope.GraphMode, "C:\\QV\\BGI");
  DrawLayout();
  DrawStatusBlock();
}
