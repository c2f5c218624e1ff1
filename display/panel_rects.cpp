#include "display/panel_rects.h"

#include "platform/platform.h"

void BarRect(const Rect& r) {
  Bar(r.x1, r.y1, r.x2, r.y2);
}
