// The real host's status strip: the facts it shows, its keys, a file dropped on the window.
#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"

namespace platform {

HostFacts RealHost::StripFacts() const {
  HostFacts facts;
  const TitleFacts title = pace_.Facts();
  facts.source_known = pace_.source_known();
  facts.name = title.source;
  facts.pace = pace_.current();
  facts.live = pace_.following();
  facts.sound = sound_.note();
  facts.waiting = title_.waiting_for_data();
  return facts;
}

// TakeEvents calls this after each wait. A drop that asks for a fresh run throws FreshRun from
// here, out through TakeEvents and the wait that called it, so nothing after this call can be
// counted on to run.
void RealHost::RefreshStrip() {
  if (!window_.IsOpen()) return;
  strip_.Refresh(StripFacts(), NowNs());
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
  // The note goes up before the switch, because the fresh run's throw leaves at once.
  strip_.Note(drop.note, StripFacts(), NowNs());
  switch (drop.action) {
    case FileDrop::Action::kType:
      terminal_->Type(drop.name);
      break;
    case FileDrop::Action::kFreshRun:
      throw FreshRun{drop.name};
    case FileDrop::Action::kRefuse:
      break;
  }
}

void RealHost::BeginFreshRun(const std::string& name) {
  // TakeDrop passes this flag, negated, to DropOf, so a drop made before the loop starts again
  // counts as one at the prompt.
  loop_started_ = false;
  key_arrived_ = false;
  // A drop taken during WaitReadable throws past the lines there that take the waiting notice
  // down, so it is cleared here.
  title_.SetWaitingForData(false);
  strip_.Forget();
  TypeAhead(name);
}

}  // namespace platform
