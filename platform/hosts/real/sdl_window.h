// The graphics screen on the desktop: one SDL2 window showing the 640x480 framebuffer at a whole
// scale, so every screen pixel stays a sharp square block at any window or full-screen size
// (scaled down whole only in a window smaller than the screen).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/picture_fit.h"

namespace platform {

class SdlWindow {
 public:
  using KeyHandler = void (*)(void* ctx, const SDL_KeyboardEvent& key);

  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() { Close(); }

  // Opens the window "Lumatrel" at the largest whole scale of 640x480 that fits the desktop's
  // usable area (at least 1). False, with SDL video shut again, when no display can be opened.
  bool Open();
  // Window gone and SDL video shut; safe to call when already closed.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Shows the framebuffer now; costs only a compare when it equals the frame already shown.
  // Never waits for the display's vertical blank: the caller paces.
  void Present(const Framebuffer& fb);

  // Handles every pending event; with timeout_ms > 0 first waits up to that long for one. Key
  // presses (repeats too) go to on_key, except F11, which toggles full screen. False when the
  // window was asked to close.
  bool Pump(int timeout_ms, KeyHandler on_key, void* ctx);

  // The refresh rate of the display the window is on; 60 when it is not known.
  int RefreshHz() const;

  // The SDL window itself while open (null when closed), for tests and diagnostics.
  SDL_Window* sdl_window() const { return window_; }

 private:
  void Draw();
  void DrawScaled(SDL_Surface* surface);
  void DrawWhole(SDL_Surface* surface, const PictureFit& fit);
  void DrawShrunk(SDL_Surface* surface, const PictureFit& fit);
  void DrawConverted(SDL_Surface* surface);
  void ToggleFullscreen();

  SDL_Window* window_ = nullptr;
  std::array<uint32_t, 16> lut_{};  // palette index -> window surface pixel
  Uint32 lut_format_ = 0;
  int drawn_w_ = -1;  // the surface size the border was painted for
  int drawn_h_ = -1;
  Framebuffer shown_;  // what the window shows, valid once has_frame_
  bool has_frame_ = false;
  bool video_started_ = false;
  int windowed_w_ = 0;  // the size to return to from full screen
  int windowed_h_ = 0;
};

}  // namespace platform
