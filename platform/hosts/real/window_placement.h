// Where the window first goes: the largest whole scale at which the picture, the strip under it
// and the window manager's frame fit in the usable area of the screen (the work area, panels
// left out), centred there. Plain arithmetic, so it is tested without a window.
#pragma once

#include "platform/graph/framebuffer.h"

namespace platform {

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

// The window's own area (inside its frame), in screen coordinates.
inline Area FirstWindowArea(const Area& usable, const FrameExtents& frame, int strip_rows) {
  const int room_w = usable.w - frame.left - frame.right;
  const int room_h = usable.h - frame.top - frame.bottom;
  const int by_w = room_w / kScreenWidth;
  const int by_h = room_h / (kScreenHeight + strip_rows);
  const int scale = by_w < by_h ? by_w : by_h;
  Area area;
  area.w = kScreenWidth * (scale > 1 ? scale : 1);
  area.h = (kScreenHeight + strip_rows) * (scale > 1 ? scale : 1);
  // Centred in the usable area with its frame; on a screen too small, from its top left corner.
  const int spare_w = room_w - area.w;
  const int spare_h = room_h - area.h;
  area.x = usable.x + frame.left + (spare_w > 0 ? spare_w / 2 : 0);
  area.y = usable.y + frame.top + (spare_h > 0 ? spare_h / 2 : 0);
  return area;
}

// The smallest window: the picture at scale 1 with the strip (when shown) whole under it.
inline int MinimumWindowHeight(int strip_rows) {
  return kScreenHeight + strip_rows;
}

}  // namespace platform
