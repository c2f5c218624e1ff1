// The host's status strip painted under the picture, at the picture's scale: into a 32-bit
// window surface (the software path) or into a texture of its own (the GPU path).
#pragma once

#include <SDL.h>

#include "platform/hosts/real/picture_fit.h"
#include "platform/hosts/real/surface_paint.h"
#include "platform/hosts/strip/strip_image.h"

namespace platform {

// The strip's rectangle in the window for a fit that shows it (fit.strip_rows > 0).
inline SDL_Rect StripRectOf(const PictureFit& fit) {
  return SDL_Rect{fit.left, fit.strip_top, fit.w, fit.strip_rows * fit.scale};
}

// The surface is locked; fit.strip_rows > 0.
void PaintStrip(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
                const StripImage& strip);

// The strip as ARGB8888 rows into a locked texture of kStripWidth x kStripRows.
void UploadStrip(void* pixels, int pitch, const StripImage& strip);

}  // namespace platform
