// The real host listening to a source of the sound server (--listen): its notes in the title
// (a server that does not answer, a source gone), and no sound that would play back into it.
#include "platform/hosts/real/real_host.h"

namespace platform {

void RealHost::LookAtListening() {
  if (listen_ == nullptr || listen_->changes() == listen_seen_) return;
  listen_seen_ = listen_->changes();
  title_.SetHint(listen_->note());
  // Sound that started before the server told what the source is stops once it does.
  if (sound_.on() && RefusesSound()) sound_.Stop(pace_);
  ShowTitle();
}

bool RealHost::RefusesSound() {
  if (listen_ == nullptr || !listen_->plays_into_itself()) return false;
  sound_refused_ = true;
  sound_.SetRequested(false);
  return true;
}

std::string_view RealHost::SoundNote() const {
  if (sound_refused_ && !sound_.on()) return kSoundIntoItselfNote;
  return sound_.note();
}

}  // namespace platform
