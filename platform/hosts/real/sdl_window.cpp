#include "platform/hosts/real/sdl_window.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/hosts/real/x11_display_loss.h"

namespace platform {

namespace {

// Without a session bus, SDL's use of D-Bus (screen saver, input methods) would autolaunch one:
// files under $HOME and a bus daemon that outlives the program. An address that names no bus
// keeps SDL off it; a session's own bus is still used.
void KeepOffAutolaunchedBus() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Set before SDL starts: the host owns the signals, and the window must leave the rest of the
// desktop alone (no input grabs, no compositor bypass).
void SetHints() {
  KeepOffAutolaunchedBus();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "0");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Lumatrel");
  // The window surface is plain memory copied to the window, not an OpenGL texture behind it.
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
  if (window_ == nullptr) {
    Close();
    return false;
  }
  lut_format_ = 0;

  for (Uint32 type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
  SDL_StopTextInput();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  WatchX11Window(window_);
  has_frame_ = false;
  SDL_ShowWindow(window_);
  Draw();
  return true;
}

void SdlWindow::Close() {
  UnwatchX11Window();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  has_frame_ = false;
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
}

void SdlWindow::Present(const Framebuffer& fb) {
  if (!IsOpen()) return;
  // A frame already on screen stays there (expose and resize draw it again).
  if (has_frame_ && fb.pixels == shown_.pixels) return;
  shown_.pixels = fb.pixels;
  has_frame_ = true;
  Draw();
}

// Straight into the window's own surface at the largest whole scale that fits, centred on
// black: one pass that converts and scales, no texture and no renderer in between.
void SdlWindow::Draw() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (surface->format->format != lut_format_) {
    for (size_t i = 0; i < lut_.size(); ++i) {
      const uint32_t rgb = kPalette[i];
      lut_[i] = SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    lut_format_ = surface->format->format;
    drawn_w_ = -1;
  }
  // The border is painted only when the size changed; the picture covers the rest.
  if (surface->w != drawn_w_ || surface->h != drawn_h_ || !has_frame_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    drawn_w_ = surface->w;
    drawn_h_ = surface->h;
  }
  if (has_frame_) {
    if (surface->format->BytesPerPixel == 4) {
      DrawScaled(surface);
    } else {
      DrawConverted(surface);
    }
  }
  SDL_UpdateWindowSurface(window_);
}

void SdlWindow::DrawScaled(SDL_Surface* surface) {
  const PictureFit fit = FitPicture(surface->w, surface->h);
  if (fit.w == 0 || fit.h == 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (fit.scale > 0) {
    DrawWhole(surface, fit);
  } else {
    DrawShrunk(surface, fit);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlWindow::DrawWhole(SDL_Surface* surface, const PictureFit& fit) {
  const int scale = fit.scale;
  auto* base = static_cast<uint8_t*>(surface->pixels);
  const size_t row_bytes = static_cast<size_t>(fit.w) * sizeof(uint32_t);
  for (int y = 0; y < kScreenHeight; ++y) {
    uint8_t* first = base + static_cast<ptrdiff_t>(fit.top + y * scale) * surface->pitch;
    auto* out = reinterpret_cast<uint32_t*>(first) + fit.left;
    const uint8_t* src = shown_.pixels.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t v = lut_[src[x] & 0x0F];
      for (int k = 0; k < scale; ++k) *out++ = v;
    }
    for (int k = 1; k < scale; ++k) {
      std::memcpy(first + static_cast<ptrdiff_t>(k) * surface->pitch + fit.left * 4,
                  first + fit.left * 4, row_bytes);
    }
  }
}

// Smaller than the screen: each window pixel takes the screen pixel under its centre.
void SdlWindow::DrawShrunk(SDL_Surface* surface, const PictureFit& fit) {
  auto* base = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < fit.h; ++y) {
    auto* out =
        reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(fit.top + y) * surface->pitch) +
        fit.left;
    const uint8_t* src =
        shown_.pixels.data() + ShrunkSource(y, fit.h, kScreenHeight) * kScreenWidth;
    for (int x = 0; x < fit.w; ++x) out[x] = lut_[src[ShrunkSource(x, fit.w, kScreenWidth)] & 0x0F];
  }
}

// A window surface that is not 32-bit (rare): SDL converts and scales.
void SdlWindow::DrawConverted(SDL_Surface* surface) {
  SDL_Surface* frame =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (frame == nullptr) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
    for (int x = 0; x < kScreenWidth; ++x)
      out[x] = 0xFF000000u | kPalette[shown_.pixels[y * kScreenWidth + x] & 0x0F];
  }
  const PictureFit fit = FitPicture(surface->w, surface->h);
  SDL_Rect dst{fit.left, fit.top, fit.w, fit.h};
  if (fit.w > 0 && fit.h > 0) SDL_BlitScaled(frame, nullptr, surface, &dst);
  SDL_FreeSurface(frame);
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
      case SDL_SYSWMEVENT:
        CheckX11Event(*event.syswm.msg);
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
