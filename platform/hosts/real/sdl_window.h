// The graphics screen on the desktop: one SDL2 window showing the 640x480 framebuffer at a whole
// scale, so every screen pixel stays a sharp square block at any window or full-screen size
// (scaled down whole only in a window smaller than the screen).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/changed_rows.h"
#include "platform/hosts/real/full_screen.h"
#include "platform/hosts/real/picture_fit.h"
#include "platform/hosts/real/strip_paint.h"
#include "platform/hosts/real/surface_paint.h"
#include "platform/hosts/real/texture_picture.h"
#include "platform/hosts/strip/strip_image.h"

namespace platform {

// How the window presents: the window surface (the processor converts and scales, the display
// copies), or a texture that the GPU scales. LUMATREL_PRESENT=surface or =texture in the
// environment forces one (texture even on a CPU rasteriser, for tests); otherwise the texture
// where a hardware OpenGL renderer is had, the surface everywhere else.
enum class PresentPath { kSurface, kTexture };

// What the last present sent, for tests and benchmarks.
struct PresentStats {
  int rows = 0;        // screen rows converted
  int runs = 0;        // rectangles sent
  bool whole = false;  // the whole window (first frame, expose, resize, full-screen switch)
};

// What the window hands its host besides keys: the left button pressed or dragged on the strip
// under the picture (in strip pixels, not whole at a scale above 1: the centre of the window
// pixel; a drag may run past the strip's edges), and files dropped
// on the window.
class WindowHandIn {
 public:
  virtual ~WindowHandIn() = default;
  virtual void StripPointer(double x, double y, bool drag) = 0;
  virtual void FileDropped(const char* path) = 0;
};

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
  // Open, mapped, not minimised and not wholly covered: what it is sent can be seen. A window
  // not seen is sent nothing (its host presents nothing to it), and is drawn whole once seen.
  bool Seen() const;

  // Shows the framebuffer now. Only the rows of bands marked drawn (fb.BandDrawn) are looked
  // at, and of those only the rows that differ from the frame shown are converted and sent,
  // adjacent rows as one rectangle. The caller clears the marks after. Never waits for the
  // display's vertical blank: the caller paces.
  void Present(const Framebuffer& fb);

  // Converts and sends the whole window again from the frame shown (as after an expose).
  void Redraw();

  // Handles every pending event; with timeout_ms > 0 first waits up to that long for one. Key
  // presses (repeats too) go to on_key. False when the window was asked to close.
  bool Pump(int timeout_ms, KeyHandler on_key, void* ctx);

  // The host's strip under the picture, shown at the picture's scale where the window has room
  // for both (null: none). The window opens tall enough for it. The image stays the caller's.
  void SetStrip(const StripImage* strip);
  bool HasStrip() const { return strip_ != nullptr; }
  // The strip's image has changed: it goes with the next present of the picture ...
  void StripChanged() { strip_due_ = true; }
  // ... or now, alone, when the picture has nothing new to show (seen windows only).
  void ShowStrip();
  // Mouse presses on the strip and file drops go to hand_in (null: none are taken).
  void SetHandIn(WindowHandIn* hand_in);

  // Full screen on the desktop, or back to the window's size before it (full_screen.h).
  void ToggleFullscreen();
  // Work due when nothing else wakes the host (a full-screen request's next step, the window
  // drawn again once its size has settled): when (NowNs's clock; INT64_MAX: none), and the work,
  // done after every wait.
  int64_t WakeNs() const;
  void DoDueWork();
  // Full screen by the count of toggles (the window may still be on its way there).
  bool full_screen() const { return full_screen_.wanted(); }
  // The title bar's text (UTF-8).
  void SetTitle(const char* title);

  // The refresh rate of the display the window is on; 60 when it is not known.
  int RefreshHz() const;

  // The SDL window itself while open (null when closed), for tests and diagnostics.
  SDL_Window* sdl_window() const { return window_; }
  PresentPath path() const { return path_; }
  // The GL_RENDERER string of the OpenGL renderer tried ("" when none was).
  const std::string& gl_renderer() const { return texture_.gl_renderer(); }
  const PresentStats& last_present() const { return last_; }
  // The last line the libraries wrote to standard error during a failed Open ("" if none).
  const std::string& library_words() const { return library_words_; }

 private:
  bool OpenHeld();
  bool OpenTexturePath(bool forced);
  bool CreateWindow(Uint32 flags);
  void KeepMinimumSize();
  int PixelsPerUnit() const;  // the window's pixels to one of its units (2 on a scaled output)
  // Shows shown_: the given changed rows, or the whole window when whole_due_ or changed is null.
  void Draw(const ChangedRows* changed);
  void DrawSurface(const ChangedRows* changed);
  void PaintAll(SDL_Surface* surface, const PictureFit& fit);
  void DrawConverted(SDL_Surface* surface);
  PictureFit Fit(int w, int h) const;
  int RunCost() const;
  StripBox StripChanges() const;
  void NoteStripPainted();
  void TakePointer(int x, int y, bool drag);
  void TakeInputEvents();

  SDL_Window* window_ = nullptr;
  const StripImage* strip_ = nullptr;
  bool strip_due_ = false;  // the strip's image is not yet on display
  StripImage strip_shown_;  // what the window surface shows of the strip, once strip_painted_
  bool strip_painted_ = false;
  WindowHandIn* hand_in_ = nullptr;
  bool dragging_ = false;
  PresentPath path_ = PresentPath::kSurface;
  TexturePicture texture_;
  SurfacePalette palette_{};  // palette index -> window surface pixel
  Uint32 palette_format_ = 0;
  SDL_Surface* painted_ = nullptr;  // the surface the whole picture was last painted into
  int painted_w_ = -1;
  int painted_h_ = -1;
  int painted_scale_ = 0;  // of the picture last painted whole (0: shrunk, or none yet)
  bool whole_due_ = true;  // the next draw sends the whole window
  // After a change of size the window is drawn again when no change has come for a while: a
  // present racing the change (a window manager resizing the window back and forth) may have
  // sent the frame at the size before it, with nothing coming after to mend it.
  Uint64 redraw_again_at_ = 0;
  // The frame on display, valid once has_frame_ (its marks unused); made with the first frame, so
  // that a run that never opens the window never touches its 300 kB.
  std::unique_ptr<Framebuffer> shown_;
  ChangedRows changed_;
  const ChangedRows changed_none_{};  // a present of the strip alone
  PresentStats last_;
  bool has_frame_ = false;
  bool video_started_ = false;
  FullScreenSwitch full_screen_;
  std::string library_words_;
};

}  // namespace platform
