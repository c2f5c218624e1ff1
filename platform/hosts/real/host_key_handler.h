// The real host's keys: a key press from the window or the terminal is the host's own (full
// screen, the pace, the sound, the status strip) or goes into the keyboard buffer. Nothing the host
// keys do reaches the program.
#pragma once

#include <functional>
#include <utility>

#include "platform/hosts/pace_control.h"
#include "platform/hosts/real/sdl_window.h"
#include "platform/hosts/real/sound_feed.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

class HostKeyHandler {
 public:
  // title_changed: called after a key that may change what the title says. strip_key: the
  // keys of the status strip (show/hide, save the picture, seek back and on). refuse_sound:
  // asked before F12 turns sound on; true keeps it off (the host says why).
  HostKeyHandler(SdlWindow& window, PaceControl& pace, SoundFeed& sound,
                 std::function<void()> title_changed,
                 std::function<void(HostKey)> strip_key = nullptr,
                 std::function<bool()> refuse_sound = nullptr)
      : window_(window),
        pace_(pace),
        sound_(sound),
        title_changed_(std::move(title_changed)),
        strip_key_(std::move(strip_key)),
        refuse_sound_(std::move(refuse_sound)) {}

  // A press; `repeat` when it is a held key's repeat.
  void Deliver(const KeyEvent& event, bool repeat = false);
  // A host key acts.
  void Act(HostKey key);

 private:
  SdlWindow& window_;
  PaceControl& pace_;
  SoundFeed& sound_;
  std::function<void()> title_changed_;
  std::function<void(HostKey)> strip_key_;
  std::function<bool()> refuse_sound_;
};

}  // namespace platform
