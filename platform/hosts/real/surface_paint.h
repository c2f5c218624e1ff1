// The picture converted and scaled into a 32-bit window surface, row by row: the software path
// of the window, with no texture and no renderer in between.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/picture_fit.h"
#include "platform/hosts/real/widen_row.h"

namespace platform {

// Rows first .. end - 1 of fb, columns left .. right - 1, at the fit's whole scale
// (fit.scale >= 1). The surface is locked.
void PaintRows(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
               const Framebuffer& fb, int first, int end, int left = 0, int right = kScreenWidth);
// The whole picture scaled down (fit.scale == 0): each surface pixel takes the screen pixel under
// its centre. The surface is locked.
void PaintShrunk(SDL_Surface* surface, const PictureFit& fit, const SurfacePalette& palette,
                 const Framebuffer& fb);

}  // namespace platform
