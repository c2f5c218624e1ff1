#include "platform/hosts/real/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Set before SDL starts: the host owns the signals, and the window must leave the rest of the
// desktop alone (no input grabs, no vsync waits, no compositor bypass).
void SetHints() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "0");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Lumatrel");
  // The software renderer should draw straight into the window, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only desktop windows: without a display SDL must fail rather than take over the console
  // (kmsdrm) or draw nowhere. SDL_VIDEODRIVER in the environment still wins.
  // Wayland only where a Wayland session is: probing it elsewhere prints to the terminal, which
  // is in raw mode. SDL's own log is silenced for the same reason.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                          std::getenv("WAYLAND_DISPLAY") != nullptr ? "wayland,x11" : "x11",
                          SDL_HINT_DEFAULT);
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

int FitScale(const SDL_Rect& area) {
  return std::max(1, std::min(area.w / kScreenWidth, area.h / kScreenHeight));
}

// SDL's software renderer by default: a 640x480 picture scaled by whole numbers needs no GPU,
// and not loading OpenGL keeps the process small (on Xvfb or in a VM, GL is itself a CPU
// rasteriser that costs some 50 MB and more time per frame). SDL_RENDER_DRIVER still chooses.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = nullptr;
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, 0);
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

// The texture in the window's own pixel format lets the software renderer copy without
// converting; any 32-bit format works with the lookup table.
Uint32 TextureFormat(SDL_Window* window, SDL_Renderer* renderer) {
  const Uint32 native = SDL_GetWindowPixelFormat(window);
  SDL_RendererInfo info;
  if (!SDL_ISPIXELFORMAT_FOURCC(native) && SDL_BYTESPERPIXEL(native) == 4 &&
      SDL_GetRendererInfo(renderer, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      if (info.texture_formats[i] == native) return native;
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

// Events the window never uses, dropped before they reach the queue.
constexpr Uint32 kIgnoredEvents[] = {
    SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,   SDL_FINGERDOWN,
    SDL_FINGERUP,    SDL_FINGERMOTION,    SDL_TEXTINPUT,     SDL_TEXTEDITING,  SDL_KEYUP,
    SDL_DROPFILE,    SDL_DROPTEXT,        SDL_DROPBEGIN,     SDL_DROPCOMPLETE,
};

}  // namespace

bool SdlWindow::Open() {
  if (IsOpen()) return true;
  SetHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  video_started_ = true;

  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int scale = FitScale(usable);
  window_ = SDL_CreateWindow("Lumatrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) renderer_ = CreateRenderer(window_);
  Uint32 texture_format = SDL_PIXELFORMAT_ARGB8888;
  if (renderer_ != nullptr) {
    texture_format = TextureFormat(window_, renderer_);
    texture_ = SDL_CreateTexture(renderer_, texture_format, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  SDL_PixelFormat* format = SDL_AllocFormat(texture_format);
  if (texture_ == nullptr || format == nullptr) {
    SDL_FreeFormat(format);
    Close();
    return false;
  }
  for (size_t i = 0; i < lut_.size(); ++i) {
    const uint32_t rgb = kPalette[i];
    lut_[i] = SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  SDL_FreeFormat(format);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

  for (Uint32 type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
  SDL_StopTextInput();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  has_frame_ = false;
  SDL_ShowWindow(window_);
  Draw();
  return true;
}

void SdlWindow::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  has_frame_ = false;
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
}

void SdlWindow::Present(const Framebuffer& fb) {
  if (!IsOpen()) return;
  // The host presents at the refresh rate whether or not anything was drawn; a frame already
  // on screen stays there (expose and resize draw it again).
  if (has_frame_ && fb.pixels == shown_.pixels) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const uint8_t* src = fb.pixels.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x) dst[x] = lut_[src[x] & 0x0F];
    src += kScreenWidth;
  }
  SDL_UnlockTexture(texture_);
  shown_.pixels = fb.pixels;
  has_frame_ = true;
  Draw();
}

// Puts the texture on screen at the largest whole scale that fits, centred on black.
void SdlWindow::Draw() {
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (has_frame_) {
    const int scale = FitScale(SDL_Rect{0, 0, out_w, out_h});
    const SDL_Rect dst{(out_w - kScreenWidth * scale) / 2, (out_h - kScreenHeight * scale) / 2,
                       kScreenWidth * scale, kScreenHeight * scale};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full) {
    // Without a window manager nobody restores the size, and SDL would go on drawing for the
    // full-screen one.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != windowed_w_ || h != windowed_h_) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  }
  // Nothing here uses the mouse; its arrow should not sit in the middle of a full-screen picture.
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::Pump(int timeout_ms, KeyHandler on_key, void* ctx) {
  if (!IsOpen()) return true;
  bool open = true;
  bool redraw = false;
  SDL_Event event;
  bool have =
      timeout_ms > 0 ? SDL_WaitEventTimeout(&event, timeout_ms) != 0 : SDL_PollEvent(&event) != 0;
  for (; have; have = SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
          // A held F11 would flicker between the two modes.
          if (event.key.repeat == 0) ToggleFullscreen();
          redraw = true;
        } else if (on_key != nullptr) {
          on_key(ctx, event.key);
        }
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        redraw = true;
        break;
      default:
        break;
    }
  }
  if (redraw) Draw();
  return open;
}

int SdlWindow::RefreshHz() const {
  if (!IsOpen()) return 60;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 60;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 60;
}

}  // namespace platform
