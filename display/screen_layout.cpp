#include "display/screen_layout.h"

#include "display/panel_rects.h"
#include "platform/platform.h"

void DrawLayout() {
  // Graphics start black, so no pixel has the border colour and the flood covers the screen.
  SetColor(7);
  SetFillStyle(1, 7);
  FloodFill(0, 0, 11);

  SetColor(8);
  SetFillStyle(1, 8);
  BarRect(BottomShadowRect);
  BarRect(TopShadowRect);
  BarRect(StatusShadowRect);

  SetFillStyle(1, 0);
  BarRect(StatusPanelRect);
  BarRect(TopPanelRect);
  BarRect(BottomPanelRect);

  SetTextStyle(2, 0, 4);
  SetColor(4);
  OutTextXY(30, 460, kKeyLegend);
}
