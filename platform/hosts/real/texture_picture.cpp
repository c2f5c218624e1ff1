#include "platform/hosts/real/texture_picture.h"

#include <cstring>

#include "platform/hosts/real/gpu_probe.h"
#include "platform/hosts/real/picture_fit.h"
#include "platform/hosts/real/strip_paint.h"

namespace platform {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Asked of the renderer's own context, current once SDL_CreateRenderer returns.
std::string GlRendererString(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return "";
  }
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool TexturePicture::Open(SDL_Window* window, bool take_software) {
  Close();
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) return false;
  gl_renderer_ = GlRendererString(renderer_);
  if (!take_software && SoftwareGlRenderer(gl_renderer_)) {
    Close();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (texture_ == nullptr || SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0) {
    Close();
    return false;
  }
  return true;
}

void TexturePicture::Close() {
  if (strip_ != nullptr) SDL_DestroyTexture(strip_);
  strip_ = nullptr;
  strip_filled_ = false;
  if (shrunk_ != nullptr) SDL_DestroyTexture(shrunk_);
  shrunk_ = nullptr;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void TexturePicture::Upload(const Framebuffer& fb, int first, int end) {
  const SDL_Rect rows{0, first, kScreenWidth, end - first};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
  for (int y = first; y < end; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + (y - first) * pitch);
    const uint8_t* src = fb.pixels.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) out[x] = 0xFF000000u | kPalette[src[x] & 0x0F];
  }
  SDL_UnlockTexture(texture_);
}

bool TexturePicture::UploadShrunk(const Framebuffer& fb, int w, int h) {
  if (shrunk_ == nullptr || shrunk_w_ != w || shrunk_h_ != h) {
    if (shrunk_ != nullptr) SDL_DestroyTexture(shrunk_);
    shrunk_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (shrunk_ == nullptr) return false;
    shrunk_w_ = w;
    shrunk_h_ = h;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(shrunk_, nullptr, &pixels, &pitch) != 0) return false;
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* src = fb.pixels.data() + ShrunkSource(y, h, kScreenHeight) * kScreenWidth;
    for (int x = 0; x < w; ++x) {
      out[x] = 0xFF000000u | kPalette[src[ShrunkSource(x, w, kScreenWidth)] & 0x0F];
    }
  }
  SDL_UnlockTexture(shrunk_);
  return true;
}

bool TexturePicture::UploadStripIfDue(const StripImage& strip, bool changed) {
  if (strip_ == nullptr) {
    strip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kStripWidth, kStripRows);
    if (strip_ == nullptr || SDL_SetTextureScaleMode(strip_, SDL_ScaleModeNearest) != 0) {
      return false;
    }
    strip_filled_ = false;
  }
  if (changed || !strip_filled_) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(strip_, nullptr, &pixels, &pitch) != 0) return false;
    UploadStrip(pixels, pitch, strip);
    SDL_UnlockTexture(strip_);
    strip_filled_ = true;
  }
  return true;
}

void TexturePicture::Show(const Framebuffer& fb, const ChangedRows* changed,
                          const StripImage* strip, bool strip_changed) {
  if (!IsOpen()) return;
  if (changed == nullptr) {
    Upload(fb, 0, kScreenHeight);
  } else {
    for (int i = 0; i < changed->count; ++i)
      Upload(fb, changed->runs[i].first, changed->runs[i].end);
  }
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  const PictureFit fit = FitPictureAndStrip(w, h, strip != nullptr ? kStripRows : 0);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{fit.left, fit.top, fit.w, fit.h};
  if (fit.scale > 0) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  } else if (fit.w > 0 && fit.h > 0 && UploadShrunk(fb, fit.w, fit.h)) {
    SDL_RenderCopy(renderer_, shrunk_, nullptr, &dst);
  }
  if (strip != nullptr && fit.strip_rows > 0 && UploadStripIfDue(*strip, strip_changed)) {
    const SDL_Rect strip_dst = StripRectOf(fit);
    SDL_RenderCopy(renderer_, strip_, nullptr, &strip_dst);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
