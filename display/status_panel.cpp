#include "display/status_panel.h"

#include <cstdio>

#include "display/panel_rects.h"
#include "platform/platform.h"
#include "state/scope_state.h"

namespace {

constexpr int kLabelX = 330;
constexpr int kValueX = 390;
constexpr int kRowY[5] = {45, 65, 85, 105, 125};
constexpr const char* kLabels[5] = {"Speed :", "Mode  :", "Nodes :", "Top   :", "Bottom :"};

// A decimal number without padding, through NumText.
std::string_view NumberText(int value) {
  char digits[8];
  int n = std::snprintf(digits, sizeof digits, "%d", value);
  Scope.NumText.Assign(std::string_view(digits, static_cast<size_t>(n)));
  return Scope.NumText.View();
}

std::string_view OnOff(int flag) {
  return flag == 1 ? "On" : "Off";
}

// The value shown in a row, as the state stands now.
std::string_view RowValue(int row) {
  switch (row) {
    case 0:
      return NumberText(500 - Scope.SweepDelay);
    case 1:
      return Scope.Mode == 2 ? "Stereo" : "Mono";
    case 2:
      return NumberText(Scope.NodeCount);
    case 3:
      return OnOff(Scope.TopOn);
    default:
      return OnOff(Scope.BottomOn);
  }
}

}  // namespace

void DrawStatusBlock() {
  SetTextStyle(1, 0, 1);
  SetColor(62);
  OutTextXY(400, 10, "Status Screen");
  SetTextStyle(2, 0, 5);
  SetColor(63);
  for (int row = 0; row < 5; ++row) {
    OutTextXY(kLabelX, kRowY[row], kLabels[row]);
    OutTextXY(kValueX, kRowY[row], RowValue(row));
  }
  SetColor(Scope.TraceColor);
}

void RefreshStatus() {
  SetColor(63);
  BarRect(StatusValueRect);
  for (int row = 0; row < 5; ++row) OutTextXY(kValueX, kRowY[row], RowValue(row));
  SetColor(Scope.TraceColor);
}
