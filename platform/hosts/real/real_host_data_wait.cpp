// The real host waiting for data, and following a live source's pace. The program is blocked in
// its read meanwhile, as on the PC: its keys wait in the keyboard buffer until the read returns;
// the window keeps answering, and Ctrl+C or closing the window end the program at once.
#include <algorithm>
#include <cstdint>

#include "platform/console/crt.h"
#include "platform/console/keyboard_buffer.h"
#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/event_wait.h"
#include "platform/hosts/real/real_host.h"
#include "platform/hosts/real/terminal.h"
#include "platform/sources/source_probe.h"

namespace platform {

namespace {
// After this long the title says that the program waits for data.
constexpr int64_t kNoticeWaitNs = 500 * kMs;
// A frame "due" this long after its slot never comes during the wait.
constexpr int64_t kNoFrameSlackNs = INT64_MAX / 4;
}  // namespace

// A sweep shorter than a frame is shown whole: while one waits half drawn (or just cleared), the
// picture shown stays the last whole sweep. A sweep that takes longer is shown drawing across;
// the first picture, before any sample, is shown at once; and once the wait is a stall (the
// title says so) the picture shows what there is.
bool RealHost::MayShowDuringDataWait() const {
  return title_.waiting_for_data() || frames_.SweepIsLong() || passes_ <= 1;
}

void RealHost::WaitReadable(int fd) {
  const int64_t started = NowNs();
  for (;;) {
    const int64_t now = NowNs();
    if (!title_.waiting_for_data() && now - started >= kNoticeWaitNs) {
      // A silent source: the title says why nothing moves, and how to end it.
      title_.SetWaitingForData(true);
      ShowTitle();
    }
    const bool may_show = MayShowDuringDataWait();
    if (may_show) PresentIfDue(now, 0);
    sound_.Waiting();
    LookAtSound();
    // One wait on everything, until the data comes, the notice is due or an event needs the
    // host; a frame is due only when it may be shown.
    const Woken woken =
        WaitForAny(title_.waiting_for_data() ? kNoDeadline : started + kNoticeWaitNs, fd,
                   may_show ? 0 : kNoFrameSlackNs);
    if (woken.data) break;
    if (BreakRaised()) break;  // the caller ends the program on it
  }
  const int64_t ended = NowNs();
  if (title_.waiting_for_data()) {
    title_.SetWaitingForData(false);
    ShowTitle();
  }
  // The pace goes on from now, and the sweep's drawing time leaves the wait out; a frame that
  // fell due meanwhile still waits for the sweep's end.
  pace_.pacer().Restart(ended);
  frames_.SweepWaited(ended - started);
  frames_.NotBefore(ended);
}

void RealHost::PlayingPaceChanged(int64_t now) {
  // While sound plays, the device's queue is the clock.
  if (!sound_.on()) pace_.pacer().SetPace(pace_.playing(), now);
  ShowTitle();
}

void RealHost::SourceRefilled(const SourceRefill& refill) {
  const int64_t now = NowNs();
  live_fd_ = refill.fd;
  refill_got_ = refill.got;
  refill_pass_ = passes_;
  LivePace::Refill r;
  r.now_ns = now;
  r.got = refill.got;
  r.pending = refill.pending;
  r.capacity = refill.capacity;
  r.waited = refill.waited;
  r.ended = refill.ended;
  if (pace_.Refilled(r)) {
    PlayingPaceChanged(now);
  } else {
    ShowTitle();
  }
}

// The look at the source that tells a dump from a live source with a backlog.
void RealHost::LookAtSource(int64_t now) {
  // One pass takes one byte; the program's own buffer holds at most one read of them.
  const int64_t buffered = std::max<int64_t>(refill_got_ - (passes_ - refill_pass_), 0);
  if (pace_.Looked(SourcePending(live_fd_), buffered, SourceEnded(live_fd_))) {
    PlayingPaceChanged(now);
  } else {
    ShowTitle();
  }
}

}  // namespace platform
