// Full screen that the count of presses decides, however fast they come. Each press flips the
// state wanted (from the state the window is in, when no request is in flight); one request at a
// time goes to the window system, the next only once the last is answered (or given up on), so
// the window ends in the state the count says. On X the window
// manager is asked and answers itself (x11_full_screen.h); with no window manager, full screen
// is the window moved and sized over the whole display, the picture centred as in any window.
#pragma once

#include <SDL.h>

namespace platform {

class FullScreenSwitch {
 public:
  void Attach(SDL_Window* window);
  void Detach() { window_ = nullptr; }
  // One press of F11 (or Alt+Enter).
  void Toggle();
  // Sends the next request once the last one is answered; called on every pump.
  void Settle() {
    if (pending_) SettlePending();
  }
  bool wanted() const { return want_; }
  // The SDL time (ms) at which Settle has work that no event announces, or 0: the end of the
  // spacing between a compositor's requests, or the time to give up on a request.
  Uint64 WakeMs() const;

 private:
  enum class Way { kManager, kCovering, kSdl };

  void ChooseWay();
  void Ask(bool full);
  void SettlePending();
  bool Answered();

  SDL_Window* window_ = nullptr;
  Way way_ = Way::kSdl;
  bool want_ = false;     // by the count of presses
  bool known_ = false;    // the state last answered
  bool asked_ = false;    // the state of the request in flight
  bool pending_ = false;  // a request is in flight
  // A request given up on may still be answered (a window manager starved on a busy machine):
  // the window is looked at now and then, and the count of presses followed once it is.
  bool watching_ = false;
  Uint64 asked_at_ = 0;
  Uint64 next_look_ = 0;
  SDL_Rect windowed_{};  // covering: where the window was before
};

}  // namespace platform
