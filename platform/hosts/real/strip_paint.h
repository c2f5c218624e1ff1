// The host's status strip painted under the picture, at the picture's scale: into a 32-bit
// window surface (the software path) or into a texture of its own (the GPU path).
#pragma once

#include <SDL.h>

#include "platform/hosts/real/picture_fit.h"
#include "platform/hosts/real/surface_paint.h"
#include "platform/hosts/strip/strip_image.h"

namespace platform {

// A rectangle of the strip, in strip pixels: columns left .. right - 1, rows top .. bottom - 1.
struct StripBox {
  int left = 0;
  int top = 0;
  int right = kStripWidth;
  int bottom = kStripRows;
  bool empty() const { return right <= left || bottom <= top; }
};

// The smallest box that holds every pixel in which the two images differ (empty when none).
StripBox ChangedStripBox(const StripImage& now, const StripImage& was);

// The strip's rectangle in the window for a fit that shows it (fit.strip_rows > 0), or the part
// of it that shows a box of the strip.
inline SDL_Rect StripRectOf(const PictureFit& fit, const StripBox& box = {}) {
  return SDL_Rect{fit.left + box.left * fit.scale, fit.strip_top + box.top * fit.scale,
                  (box.right - box.left) * fit.scale, (box.bottom - box.top) * fit.scale};
}

// The strip, or a box of it; the surface is locked; fit.strip_rows > 0.
void PaintStrip(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
                const StripImage& strip, const StripBox& box = {});

// The strip as ARGB8888 rows into a locked texture of kStripWidth x kStripRows.
void UploadStrip(void* pixels, int pitch, const StripImage& strip);

}  // namespace platform
