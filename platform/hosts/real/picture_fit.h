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
  // The host's strip under the picture, at the same scale: its top row in the window and its
  // height in screen rows (0: none shown).
  int strip_top = 0;
  int strip_rows = 0;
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

// The picture with a strip of strip_rows screen rows under it: the largest whole scale at which
// both fit, the two centred on black as one block. Where not even scale 1 leaves room for the
// strip, the picture alone as FitPicture places it.
inline PictureFit FitPictureAndStrip(int window_w, int window_h, int strip_rows) {
  const int block_h = kScreenHeight + strip_rows;
  if (strip_rows <= 0 || window_w < kScreenWidth || window_h < block_h) {
    return FitPicture(window_w, window_h);
  }
  PictureFit fit;
  fit.scale =
      window_w / kScreenWidth < window_h / block_h ? window_w / kScreenWidth : window_h / block_h;
  fit.w = kScreenWidth * fit.scale;
  fit.h = kScreenHeight * fit.scale;
  fit.left = (window_w - fit.w) / 2;
  fit.top = (window_h - block_h * fit.scale) / 2;
  fit.strip_top = fit.top + fit.h;
  fit.strip_rows = strip_rows;
  return fit;
}

// The screen pixel shown at offset i of a scaled-down side of n pixels (of a screen side of
// size): the one under the centre of that window pixel, as nearest-pixel sampling on a GPU picks.
inline int ShrunkSource(int i, int n, int size) {
  return (2 * i + 1) * size / (2 * n);
}

}  // namespace platform
