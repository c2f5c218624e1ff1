#include "platform/hosts/real/sdl_window.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/fault_note.h"
#include "platform/hosts/real/gpu_probe.h"
#include "platform/hosts/real/held_standard_error.h"
#include "platform/hosts/real/strip_paint.h"
#include "platform/hosts/real/wayland_display_loss.h"
#include "platform/hosts/real/window_icon.h"
#include "platform/hosts/real/window_placement.h"
#include "platform/hosts/real/x11_display_loss.h"
#include "platform/hosts/real/x11_frame_extents.h"
#include "platform/hosts/real/x11_screen_name.h"
#include "platform/hosts/real/x11_visibility.h"

namespace platform {

namespace {

// How long a window's size must stay as it is before it is drawn once more.
constexpr Uint64 kRedrawAgainMs = 150;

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
  // Only desktop windows: without a display SDL must fail rather than take over the console
  // (kmsdrm) or draw nowhere. SDL_VIDEODRIVER in the environment still wins.
  // Wayland only where a Wayland session is: probing it elsewhere prints to the terminal, which
  // is in raw mode. SDL's own log is silenced for the same reason.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                          std::getenv("WAYLAND_DISPLAY") != nullptr ? "wayland,x11" : "x11",
                          SDL_HINT_DEFAULT);
  // SDL lists the X screens' monitors screen 0 first and opens the window on its first: a
  // display naming another screen (":0.1") is that screen alone, as Xlib itself sees it.
  const char* x_display = std::getenv("DISPLAY");
  if (x_display != nullptr && X11ScreenOf(x_display) != 0) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_XRANDR, "0", SDL_HINT_DEFAULT);
  }
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

// On X the window surface is plain memory copied to the window, not an OpenGL texture behind
// it. Other drivers (Wayland) have no surface of their own: SDL keeps it in a texture that a
// renderer draws, and the hint "0" there would leave the window without any picture at all.
void KeepSurfaceInMemory() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && std::string_view(driver) == "x11";
  if (x11) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
}

// Whether the driver SDL is about to try is X11 (a crash there has no X11 to suggest).
bool X11Tried() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && *chosen != '\0') return std::string_view(chosen).substr(0, 3) == "x11";
  return std::getenv("WAYLAND_DISPLAY") == nullptr;
}

// How long the window manager has to tell the frame it puts round a new window.
constexpr int kFrameWaitMs = 100;

// Events the window never uses, dropped before they reach the queue.
constexpr Uint32 kIgnoredEvents[] = {
    SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,   SDL_FINGERDOWN,
    SDL_FINGERUP,    SDL_FINGERMOTION,    SDL_TEXTINPUT,     SDL_TEXTEDITING,  SDL_KEYUP,
    SDL_DROPFILE,    SDL_DROPTEXT,        SDL_DROPBEGIN,     SDL_DROPCOMPLETE,
};

}  // namespace

bool SdlWindow::CreateWindow(Uint32 flags) {
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const Area area{usable.x, usable.y, usable.w, usable.h};
  const int strip_rows = strip_ != nullptr ? kStripRows : 0;
  const Area first = FirstWindowArea(area, {}, strip_rows);
  window_ = SDL_CreateWindow("Lumatrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.w,
                             first.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | flags);
  if (window_ == nullptr) return false;
  const int ratio = PixelsPerUnit();
  if (ratio > 1) {
    // A scaled Wayland output: the usable area is in the compositor's units, the picture's
    // scale in the output's pixels.
    const Area pixels = FirstWindowArea({0, 0, usable.w * ratio, usable.h * ratio}, {}, strip_rows);
    SDL_SetWindowSize(window_, (pixels.w + ratio - 1) / ratio, (pixels.h + ratio - 1) / ratio);
    return true;
  }
  // The title bar and borders the window manager adds come out of the same usable area.
  const FrameExtents frame = X11FrameExtents(window_, kFrameWaitMs);
  if (frame.left != 0 || frame.right != 0 || frame.top != 0 || frame.bottom != 0) {
    const Area placed = FirstWindowArea(area, frame, strip_rows);
    SDL_SetWindowSize(window_, placed.w, placed.h);
    // SDL places the frame by the borders it knows of, none before the window is shown; a
    // window manager puts a new window's frame where its window is asked to be.
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(window_, placed.x - frame.left + left, placed.y - frame.top + top);
  }
  return true;
}

// A window made for OpenGL with a texture on an accelerated renderer; on failure (or a CPU
// rasteriser, unless forced) nothing is left open.
bool SdlWindow::OpenTexturePath(bool forced) {
  // Drawn in the output's own pixels where it has more than one to a unit (a scaled Wayland
  // output), where the window's surface would be in units and blown up by the compositor.
  if (!CreateWindow(SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI)) return false;
  if (texture_.Open(window_, forced || PixelsPerUnit() > 1)) return true;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

bool SdlWindow::Open() {
  if (IsOpen()) return true;
  // What the libraries print while they start stays off the raw terminal; a crash among them
  // is told in one line.
  HeldStandardError held;
  const bool on_x11 = X11Tried();
  SetFaultNote(on_x11 ? "the X11 window system's library crashed while the window opened"
                      : "the window system's library crashed while the window opened",
               on_x11 ? nullptr : "SDL_VIDEODRIVER=x11");
  const bool opened = OpenHeld();
  const int error = errno;
  ClearFaultNote();
  library_words_ = opened ? "" : held.LastLine();
  errno = error;
  return opened;
}

bool SdlWindow::OpenHeld() {
  SetHints();
  InstallX11ErrorHandlers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  video_started_ = true;
  KeepSurfaceInMemory();

  const char* forced = std::getenv("LUMATREL_PRESENT");
  const std::string_view want = forced != nullptr ? forced : "";
  path_ = PresentPath::kSurface;
  // On Wayland the window's surface is itself a texture that SDL's renderer draws: the texture
  // path costs no more there, and a scaled output takes it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool wayland = driver != nullptr && std::string_view(driver) == "wayland";
  if (want == "texture" || (want != "surface" && (GpuDeviceVisible() || wayland))) {
    if (OpenTexturePath(want == "texture")) path_ = PresentPath::kTexture;
  }
  if (window_ == nullptr && !CreateWindow(0)) {
    Close();
    return false;
  }
  palette_format_ = 0;
  painted_ = nullptr;

  for (Uint32 type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
  TakeInputEvents();
  SDL_StopTextInput();
  SDL_ShowCursor(SDL_ENABLE);
  KeepMinimumSize();
  SetWindowIcon(window_);
  WatchX11Window(window_);
  WatchX11Visibility(window_);
  full_screen_.Attach(window_);
  has_frame_ = false;
  SDL_ShowWindow(window_);
  KeepMinimumSize();  // again: on Wayland what was asked before the window showed is lost
  whole_due_ = true;
  Draw(nullptr);
  return true;
}

// No smaller than the picture at scale 1 with the strip, when shown, whole under it (in the
// window's units, where it draws in finer pixels).
void SdlWindow::KeepMinimumSize() {
  const int ratio = path_ == PresentPath::kTexture ? PixelsPerUnit() : 1;
  const int height = MinimumWindowHeight(strip_ != nullptr ? kStripRows : 0);
  SDL_SetWindowMinimumSize(window_, (kScreenWidth + ratio - 1) / ratio,
                           (height + ratio - 1) / ratio);
}

int SdlWindow::PixelsPerUnit() const {
  int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
  return w > 0 && pixels_w > w ? pixels_w / w : 1;
}

void SdlWindow::Close() {
  if (!video_started_) return;
  // The libraries' farewells, like their greetings, stay off the terminal, which is still raw.
  HeldStandardError held;
  full_screen_.Detach();
  UnwatchX11Window();
  UnwatchX11Visibility();
  texture_.Close();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  has_frame_ = false;
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
}

void SdlWindow::Present(const Framebuffer& fb) {
  if (!IsOpen()) return;
  if (!has_frame_) {
    if (!shown_) shown_ = std::make_unique<Framebuffer>();
    shown_->pixels = fb.pixels;
    has_frame_ = true;
    whole_due_ = true;
    Draw(nullptr);
    return;
  }
  TakeChangedRows(fb, *shown_, changed_, RunCost());
  // A frame already on screen stays there (expose and resize draw it again).
  if (changed_.count == 0 && !whole_due_ && !strip_due_) {
    last_ = PresentStats{};
    return;
  }
  Draw(&changed_);
}

void SdlWindow::Redraw() {
  if (!IsOpen()) return;
  whole_due_ = true;
  // Drawn whole once seen again.
  if (Seen()) Draw(nullptr);
}

// The texture takes whole rows. The window surface is sent rectangle by rectangle: a rectangle
// costs the display about as much as copying kRectangleCost window pixels more (measured on Xvfb:
// at 1024, the starting pace's presents send 40-45% fewer pixels than in one box per run of rows,
// and the X server's CPU falls by a fifth at 1280x960, by a third at 2560x1920).
int SdlWindow::RunCost() const {
  constexpr int kRectangleCost = 1024;
  if (path_ == PresentPath::kTexture || painted_scale_ < 1) return kJoinAlways;
  return kRectangleCost / (painted_scale_ * painted_scale_);
}

bool SdlWindow::Seen() const {
  if (!IsOpen()) return false;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0 && !X11WindowCovered();
}

void SdlWindow::Draw(const ChangedRows* changed) {
  if (whole_due_) changed = nullptr;
  whole_due_ = false;
  last_ = PresentStats{};
  if (path_ == PresentPath::kTexture) {
    // Before the first frame the texture holds nothing: the window is black until then.
    if (has_frame_) texture_.Show(*shown_, changed, strip_, strip_due_);
    if (has_frame_) strip_due_ = false;
    last_.whole = changed == nullptr;
    last_.rows = changed == nullptr ? kScreenHeight : changed->rows;
    last_.runs = changed == nullptr ? 1 : changed->count;
    return;
  }
  DrawSurface(changed);
}

// Straight into the window's own surface at the largest whole scale that fits, centred on
// black: one pass that converts and scales, no texture and no renderer in between. Only the
// changed rows are converted and sent, unless the surface is new or another size.
void SdlWindow::DrawSurface(const ChangedRows* changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (surface->format->format != palette_format_) {
    for (size_t i = 0; i < palette_.size(); ++i) {
      const uint32_t rgb = kPalette[i];
      palette_[i] = SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    palette_format_ = surface->format->format;
    painted_ = nullptr;
  }
  const PictureFit fit = Fit(surface->w, surface->h);
  // Rows alone only into the surface painted whole before, at a whole scale, 32-bit.
  const bool rows_only = changed != nullptr && surface == painted_ && surface->w == painted_w_ &&
                         surface->h == painted_h_ && fit.scale > 0 &&
                         surface->format->BytesPerPixel == 4;
  if (!rows_only) {
    PaintAll(surface, fit);
    SDL_UpdateWindowSurface(window_);
    last_.whole = true;
    last_.rows = has_frame_ ? kScreenHeight : 0;
    last_.runs = 1;
    return;
  }
  // The strip's new image goes with the picture's rows, in the same update: the part of it
  // that changed.
  StripBox strip_box{0, 0, 0, 0};
  if (strip_due_ && fit.strip_rows > 0) {
    strip_box = StripChanges();
    if (strip_box.empty()) strip_due_ = false;
  }
  const bool strip = !strip_box.empty();
  if (changed->count == 0 && !strip) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::array<SDL_Rect, std::tuple_size_v<decltype(changed->runs)> + 1> rects;
  for (int i = 0; i < changed->count; ++i) {
    const RowRun run = changed->runs[i];
    // Only the columns that changed: the display copies what it is sent.
    PaintRows(surface, fit, palette_, *shown_, run.first, run.end, run.left, run.right);
    rects[i] = SDL_Rect{fit.left + run.left * fit.scale, fit.top + run.first * fit.scale,
                        (run.right - run.left) * fit.scale, (run.end - run.first) * fit.scale};
  }
  int count = changed->count;
  if (strip) {
    PaintStrip(surface, fit, palette_, *strip_, strip_box);
    rects[count++] = StripRectOf(fit, strip_box);
    NoteStripPainted();
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), count);
  last_.rows = changed->rows;
  last_.runs = changed->count;
}

// Border and picture, into a surface that may be new.
void SdlWindow::PaintAll(SDL_Surface* surface, const PictureFit& fit) {
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  painted_ = surface;
  painted_w_ = surface->w;
  painted_h_ = surface->h;
  painted_scale_ = fit.scale;
  strip_painted_ = false;
  if (!has_frame_ || fit.w == 0 || fit.h == 0) return;
  if (surface->format->BytesPerPixel != 4) {
    DrawConverted(surface);
    return;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (fit.scale > 0) {
    PaintRows(surface, fit, palette_, *shown_, 0, kScreenHeight);
    if (fit.strip_rows > 0) {
      PaintStrip(surface, fit, palette_, *strip_);
      NoteStripPainted();
    }
    strip_due_ = false;
  } else {
    PaintShrunk(surface, fit, palette_, *shown_);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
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
      out[x] = 0xFF000000u | kPalette[shown_->pixels[y * kScreenWidth + x] & 0x0F];
  }
  const PictureFit fit = FitPicture(surface->w, surface->h);  // no strip on this rare path
  SDL_Rect dst{fit.left, fit.top, fit.w, fit.h};
  SDL_BlitScaled(frame, nullptr, surface, &dst);
  SDL_FreeSurface(frame);
}

PictureFit SdlWindow::Fit(int w, int h) const {
  return FitPictureAndStrip(w, h, strip_ != nullptr ? kStripRows : 0);
}

// What of the strip differs from what was last painted of it into the window surface: all of
// it when that is not known.
StripBox SdlWindow::StripChanges() const {
  return strip_painted_ ? ChangedStripBox(*strip_, strip_shown_) : StripBox{};
}

void SdlWindow::NoteStripPainted() {
  strip_shown_ = *strip_;
  strip_painted_ = true;
}

void SdlWindow::SetStrip(const StripImage* strip) {
  strip_ = strip;
  strip_due_ = true;
  if (IsOpen()) KeepMinimumSize();
  Redraw();
}

void SdlWindow::ShowStrip() {
  if (!IsOpen() || strip_ == nullptr || !strip_due_ || !Seen()) return;
  if (path_ == PresentPath::kTexture) {
    if (has_frame_) Draw(&changed_none_);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const PictureFit fit = Fit(surface->w, surface->h);
  if (fit.strip_rows == 0) return;
  if (surface != painted_ || surface->w != painted_w_ || surface->h != painted_h_ ||
      surface->format->BytesPerPixel != 4 || surface->format->format != palette_format_) {
    Redraw();
    return;
  }
  const StripBox box = StripChanges();
  strip_due_ = false;
  if (box.empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  PaintStrip(surface, fit, palette_, *strip_, box);
  NoteStripPainted();
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect rect = StripRectOf(fit, box);
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SdlWindow::SetHandIn(WindowHandIn* hand_in) {
  hand_in_ = hand_in;
  if (IsOpen()) TakeInputEvents();
}

// The button and drops only with somebody to take them; motion only while a drag lasts, so a
// mouse moved over the window wakes nobody.
void SdlWindow::TakeInputEvents() {
  const int take = hand_in_ != nullptr ? SDL_ENABLE : SDL_IGNORE;
  SDL_EventState(SDL_MOUSEBUTTONDOWN, take);
  SDL_EventState(SDL_MOUSEBUTTONUP, take);
  SDL_EventState(SDL_DROPFILE, take);
  SDL_EventState(SDL_MOUSEMOTION, hand_in_ != nullptr && dragging_ ? SDL_ENABLE : SDL_IGNORE);
}

// A point of the window in strip pixels, for a press on the strip or a drag begun there.
void SdlWindow::TakePointer(int x, int y, bool drag) {
  if (hand_in_ == nullptr || strip_ == nullptr) return;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // The pointer comes in the window's units; the texture is drawn in its pixels.
  const int ratio = path_ == PresentPath::kTexture ? PixelsPerUnit() : 1;
  const PictureFit fit = Fit(w * ratio, h * ratio);
  if (fit.strip_rows == 0 || fit.scale == 0) return;
  const double sx = (x * ratio - fit.left + 0.5) / fit.scale;
  const double sy = (y * ratio - fit.strip_top + 0.5) / fit.scale;
  if (!drag && (sx < 0 || sx >= kStripWidth || sy < 0 || sy >= kStripRows)) return;
  if (!drag) {
    dragging_ = true;
    TakeInputEvents();
  }
  hand_in_->StripPointer(sx, sy, drag);
}

void SdlWindow::ToggleFullscreen() {
  if (!IsOpen()) return;
  full_screen_.Toggle();
  Redraw();
}

int64_t SdlWindow::WakeNs() const {
  if (!IsOpen()) return INT64_MAX;
  Uint64 at = full_screen_.WakeMs();
  if (redraw_again_at_ != 0 && (at == 0 || redraw_again_at_ < at)) at = redraw_again_at_;
  if (at == 0) return INT64_MAX;
  const Uint64 now = SDL_GetTicks64();
  // A millisecond late rather than early: SDL's clock counts whole ones.
  return NowNs() + static_cast<int64_t>(at > now ? at - now : 0) * kMs + kMs;
}

void SdlWindow::DoDueWork() {
  if (!IsOpen()) return;
  full_screen_.Settle();
  if (redraw_again_at_ != 0 && SDL_GetTicks64() >= redraw_again_at_) {
    redraw_again_at_ = 0;
    Redraw();
  }
}

void SdlWindow::SetTitle(const char* title) {
  if (IsOpen()) SDL_SetWindowTitle(window_, title);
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
        if (on_key != nullptr) on_key(ctx, event.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
          TakePointer(event.button.x, event.button.y, false);
        break;
      case SDL_MOUSEMOTION:
        if (dragging_ && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
          TakePointer(event.motion.x, event.motion.y, true);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && dragging_) {
          // Where the button is let go is where the drag ends, whatever motion came before it:
          // the motion events are only taken from the press on, and a quick drag's may be gone.
          TakePointer(event.button.x, event.button.y, true);
          dragging_ = false;
          TakeInputEvents();
        }
        break;
      case SDL_DROPFILE:
        if (hand_in_ != nullptr && event.drop.file != nullptr)
          hand_in_->FileDropped(event.drop.file);
        SDL_free(event.drop.file);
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
            redraw_again_at_ = SDL_GetTicks64() + kRedrawAgainMs;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // A compositor gone shows as a request to quit, like the close button.
  if (!open) CheckWaylandConnection(window_);
  full_screen_.Settle();
  if (redraw) Redraw();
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
