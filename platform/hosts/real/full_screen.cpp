#include "platform/hosts/real/full_screen.h"

#include <algorithm>

#include "platform/hosts/real/x11_full_screen.h"

namespace platform {

namespace {

// A window manager that has not answered by then will not: the state stays as it is.
constexpr Uint64 kGiveUpMs = 1500;
// How often the window manager's answer is looked for (a round trip to the X server).
constexpr Uint64 kLookEveryMs = 4;
// And after giving up on it.
constexpr Uint64 kWatchEveryMs = 250;
// Elsewhere SDL follows the compositor's answers itself; requests are spaced so that each
// answer is in before the next request.
constexpr Uint64 kSdlSpacingMs = 250;

}  // namespace

void FullScreenSwitch::Attach(SDL_Window* window) {
  window_ = window;
  want_ = known_ = asked_ = pending_ = watching_ = false;
}

void FullScreenSwitch::ChooseWay() {
  switch (X11FullScreenNow(window_)) {
    case X11FullScreenState::kNotX11:
      way_ = Way::kSdl;
      known_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
      break;
    case X11FullScreenState::kNoManager:
      way_ = Way::kCovering;
      break;
    case X11FullScreenState::kWindowed:
      way_ = Way::kManager;
      known_ = false;
      break;
    case X11FullScreenState::kFull:
      way_ = Way::kManager;
      known_ = true;
      break;
  }
}

void FullScreenSwitch::Toggle() {
  if (window_ == nullptr) return;
  if (pending_) {
    // The answer to the request in flight decides what comes next.
    want_ = !want_;
  } else {
    // A request given up on may still be answered: the count goes on from the presses so far,
    // and the state it says is asked for after that request. Otherwise a press goes from the
    // state the window is in (the window manager may have changed it by itself).
    const bool late = watching_;
    watching_ = false;
    ChooseWay();
    want_ = late ? !want_ : !known_;
    Ask(want_);
  }
  // Nothing here uses the mouse; its arrow should not sit in the middle of a full-screen picture.
  SDL_ShowCursor(want_ ? SDL_DISABLE : SDL_ENABLE);
}

void FullScreenSwitch::Ask(bool full) {
  asked_ = full;
  asked_at_ = SDL_GetTicks64();
  next_look_ = asked_at_;
  switch (way_) {
    case Way::kManager:
      pending_ = true;
      X11AskFullScreen(window_, full);
      break;
    case Way::kCovering:
      // No one else moves the window: done at once.
      if (full) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        SDL_RaiseWindow(window_);
      } else {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      }
      known_ = full;
      break;
    case Way::kSdl:
      pending_ = true;
      SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      break;
  }
}

bool FullScreenSwitch::Answered() {
  if (way_ == Way::kManager) {
    const X11FullScreenState now = X11FullScreenNow(window_);
    known_ = now == X11FullScreenState::kFull;
    return known_ == asked_;
  }
  known_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return known_ == asked_ && SDL_GetTicks64() - asked_at_ >= kSdlSpacingMs;
}

Uint64 FullScreenSwitch::WakeMs() const {
  if (!pending_ || window_ == nullptr) return 0;
  // A window manager's answer comes as an event (its property changed); SDL's, a compositor's
  // configure, comes before the spacing is over.
  const Uint64 spaced = asked_at_ + kSdlSpacingMs;
  const Uint64 at = way_ == Way::kSdl && SDL_GetTicks64() < spaced ? spaced : asked_at_ + kGiveUpMs;
  return std::max(at, next_look_);
}

void FullScreenSwitch::SettlePending() {
  if (window_ == nullptr) {
    pending_ = watching_ = false;
    return;
  }
  const Uint64 now = SDL_GetTicks64();
  if (now < next_look_) return;
  if (watching_) {
    next_look_ = now + kWatchEveryMs;
    const bool was = known_;
    Answered();
    if (known_ == was) return;
    // Answered after all: on from the state it brought, to the one the count says.
    watching_ = false;
    SDL_ShowCursor(want_ ? SDL_DISABLE : SDL_ENABLE);
    if (want_ != known_) Ask(want_);
    return;
  }
  next_look_ = now + kLookEveryMs;
  if (!Answered()) {
    if (now - asked_at_ < kGiveUpMs) return;
    // Not answered in time: refused, or late. An answer that still comes is followed.
    pending_ = false;
    watching_ = way_ == Way::kManager;
    SDL_ShowCursor(known_ ? SDL_DISABLE : SDL_ENABLE);
    return;
  }
  pending_ = false;
  if (want_ != known_) Ask(want_);
}

}  // namespace platform
