// Where the 640x480 picture lies in a window: at the largest whole scale that fits, so every
// screen pixel is a sharp square block; in a window smaller than 640x480 (a window manager that
// ignores the minimum size, a small full screen) scaled down whole to the largest size of the
// same shape. Centred on black either way.
#pragma once

#include "platform/graph/framebuffer.h"

namespace platform {

struct PictureFit {
  int left = 0;
  int top = 0;
  int w = 0;
  int h = 0;
  int scale = 0;  // the whole scale, or 0 when scaled down
};

inline PictureFit FitPicture(int window_w, int window_h) {
  PictureFit fit;
  if (window_w >= kScreenWidth && window_h >= kScreenHeight) {
    fit.scale = window_w / kScreenWidth < window_h / kScreenHeight ? window_w / kScreenWidth
                                                                   : window_h / kScreenHeight;
    fit.w = kScreenWidth * fit.scale;
    fit.h = kScreenHeight * fit.scale;
  } else if (window_w * kScreenHeight <= window_h * kScreenWidth) {
    fit.w = window_w > 0 ? window_w : 0;
    fit.h = fit.w * kScreenHeight / kScreenWidth;
  } else {
    fit.h = window_h > 0 ? window_h : 0;
    fit.w = fit.h * kScreenWidth / kScreenHeight;
  }
  fit.left = (window_w - fit.w) / 2;
  fit.top = (window_h - fit.h) / 2;
  return fit;
}

// The screen pixel shown at offset i of a scaled-down side of n pixels (of a screen side of
// size): the one under the centre of that window pixel, as nearest-pixel sampling on a GPU picks.
inline int ShrunkSource(int i, int n, int size) {
  return (2 * i + 1) * size / (2 * n);
}

}  // namespace platform
