// The GPU path of the window: the screen in a 640x480 streaming texture, of which only the
// changed rows are uploaded, drawn by the GPU at the whole scale that fits (nearest pixel),
// centred on black. Each present draws the whole window: the GPU's cost, not the processor's.
// A window smaller than the screen gets the picture scaled down by the processor, as on the
// surface path, into a texture of the window's picture size drawn one to one: a GPU's own
// nearest sampling picks other pixels where a pixel centre falls on a texel edge.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/changed_rows.h"
#include "platform/hosts/strip/strip_image.h"

namespace platform {

class TexturePicture {
 public:
  TexturePicture() = default;
  TexturePicture(const TexturePicture&) = delete;
  TexturePicture& operator=(const TexturePicture&) = delete;
  ~TexturePicture() { Close(); }

  // An accelerated renderer on the window (made with SDL_WINDOW_OPENGL). False, with nothing
  // left open, when there is none, or when it is a CPU rasteriser and take_software is false.
  bool Open(SDL_Window* window, bool take_software);
  void Close();
  bool IsOpen() const { return texture_ != nullptr; }
  // The GL_RENDERER string of the renderer last opened ("" when unknown).
  const std::string& gl_renderer() const { return gl_renderer_; }

  // Uploads the given rows of fb (all of them when changed is null), then draws the window;
  // with a strip, under the picture (uploaded again when strip_changed).
  void Show(const Framebuffer& fb, const ChangedRows* changed, const StripImage* strip = nullptr,
            bool strip_changed = false);

 private:
  void Upload(const Framebuffer& fb, int first, int end);
  bool UploadShrunk(const Framebuffer& fb, int w, int h);
  bool UploadStripIfDue(const StripImage& strip, bool changed);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* strip_ = nullptr;  // the host's strip, made at its first showing
  bool strip_filled_ = false;
  SDL_Texture* shrunk_ = nullptr;  // the scaled-down picture, while the window is that small
  int shrunk_w_ = 0;
  int shrunk_h_ = 0;
  std::string gl_renderer_;
};

}  // namespace platform
