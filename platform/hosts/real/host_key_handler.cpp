/*
 * Sorts key presses: those that are not the host's go to the keyboard buffer, while host keys act
 * on the window, pace, sound or strip callback.
 */
#include "platform/hosts/real/host_key_handler.h"

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/keyboard/host_keys.h"

namespace platform {

void HostKeyHandler::Deliver(const KeyEvent& event, bool repeat) {
  if (event.kind != KeyEvent::Kind::kHost) {
    PushKeyEvent(event);
    return;
  }
  // A held host key's repeats are dropped unless RepeatsAct admits the key; ordinary keys repeat
  // into the buffer above.
  if (!repeat || RepeatsAct(event.host)) Act(event.host);
}

void HostKeyHandler::Act(HostKey key) {
  switch (key) {
    case HostKey::kFullScreen:
      if (window_.IsOpen()) window_.ToggleFullscreen();
      break;
    case HostKey::kSlower:
    case HostKey::kFaster:
      // While sound plays it goes on at the new pace's rate.
      if (pace_.Step(key, NowNs()) && sound_.on()) sound_.Start(pace_);
      title_changed_();
      break;
    case HostKey::kSound:
      // Turning sound off never asks refuse_sound_; an empty one refuses nothing.
      if (sound_.on() || !refuse_sound_ || !refuse_sound_()) sound_.Toggle(pace_);
      title_changed_();
      break;
    case HostKey::kStrip:
    case HostKey::kSavePicture:
    case HostKey::kSeekBack:
    case HostKey::kSeekForward:
      if (strip_key_) strip_key_(key);
      break;
    case HostKey::kNone:
      break;
  }
}

}  // namespace platform
