// The real host's status strip: the facts it shows, its keys, a file dropped on the window.
#include "platform/console/keyboard_buffer.h"
#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"
#include "platform/keyboard/pc_keyboard.h"

namespace platform {

HostFacts RealHost::StripFacts() const {
  HostFacts facts;
  facts.source_known = pace_.source_known();
  facts.name = source_name_;
  facts.pace = pace_.current();
  facts.sound = sound_note_;
  facts.waiting = waiting_for_data_;
  facts.unread = read_n_ - read_used_;
  return facts;
}

void RealHost::RefreshStrip() {
  if (!window_.IsOpen()) return;
  const int64_t now = NowNs();
  strip_.Refresh(StripFacts(), now);
  if (auto drop = strip_.TakeDrop()) TakeDrop(*drop);
}

void RealHost::OnStripKey(HostKey key) {
  if (!window_.IsOpen()) return;
  const int64_t now = NowNs();
  switch (key) {
    case HostKey::kStrip:
      strip_.Toggle(StripFacts(), now);
      break;
    case HostKey::kSavePicture:
      // What the window shows is what is saved.
      if (ScreenChanged) Present(now);
      strip_.SavePicture(Screen, StripFacts(), now);
      break;
    case HostKey::kSeekBack:
      strip_.SeekSeconds(-5, StripFacts(), now);
      break;
    case HostKey::kSeekForward:
      strip_.SeekSeconds(5, StripFacts(), now);
      break;
    default:
      break;
  }
}

void RealHost::TakeDrop(const std::string& path) {
  const FileDrop drop = DropOf(path, strip_.start_folder(), !loop_started_);
  strip_.Note(drop.note, StripFacts(), NowNs());
  switch (drop.action) {
    case FileDrop::Action::kType:
      for (char c : drop.name) typed_ahead_.push_back(TypedByteEvent(static_cast<uint8_t>(c)));
      break;
    case FileDrop::Action::kFreshRun:
      throw FreshRun{drop.name};
    case FileDrop::Action::kRefuse:
      break;
  }
}

void RealHost::BeginFreshRun(const std::string& name) {
  loop_started_ = false;
  loop_passes_ = 0;
  typed_ahead_.clear();
  TypeAhead(name);
  read_n_ = 0;
  read_used_ = 0;
  sound_batch_.clear();
  waiting_for_data_ = false;
  pass_started_ = false;
  key_arrived_ = false;
  strip_.Forget();
}

}  // namespace platform
