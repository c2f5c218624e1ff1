#include "platform/hosts/render/render_host.h"

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/console/keyboard_buffer.h"

namespace platform {

namespace {

KeyEvent Typed(uint8_t ascii, uint8_t scan) {
  return {KeyEvent::Kind::kKeystroke, {ascii, scan}, HostKey::kNone};
}

}  // namespace

RenderHost::RenderHost(const RenderSettings& settings, std::vector<TimedKey> keys,
                       RenderOutput& output, const volatile std::sig_atomic_t* interrupted,
                       int wake_fd)
    : clock_(settings.pace, settings.fps),
      keys_(std::move(keys)),
      output_(output),
      interrupted_(interrupted),
      wake_fd_(wake_fd),
      track_(static_cast<int>(settings.pace),
             [this](const uint8_t* samples, size_t n) { output_.Sound(samples, n); }) {
  for (char c : settings.file) prompt_keys_.push_back(Typed(static_cast<uint8_t>(c), 0));
  prompt_keys_.push_back(Typed(13, 0x1C));
  if (settings.seconds) limit_ = clock_.FromSeconds(*settings.seconds);
  sweeps_.Start(1'000'000'000 / settings.fps, 0);
}

int64_t RenderHost::VirtualNs(int64_t units) const {
  __extension__ using Wide = __int128;
  return static_cast<int64_t>(static_cast<Wide>(units) * 1'000'000'000 / clock_.UnitsPerSecond());
}

void RenderHost::PollKeys() {
  if (!loop_started_) {
    // At the prompt FILE is typed a key at a time, each when the line input asks for one.
    if (KeyBufferEmpty() && next_prompt_key_ < prompt_keys_.size()) {
      PushKeyEvent(prompt_keys_[next_prompt_key_++]);
    }
    return;
  }
  while (next_key_ < keys_.size() && clock_.FromSeconds(keys_[next_key_].seconds) <= now_) {
    PushKeyEvent(keys_[next_key_++].event);
  }
}

void RenderHost::IdleWait() {
  if (!loop_started_) {
    // FILE and Enter are all the prompt gets; a read past them would wait for ever.
    if (next_prompt_key_ == prompt_keys_.size()) throw HostStop{HostStop::Reason::kWaiting};
    PollKeys();
    return;
  }
  // The program waits for a key (the pause): the clock runs on to the script's next one.
  WaitBegins();
  if (next_key_ == keys_.size()) {
    EndAt(now_ + clock_.UnitsPerSecond(), HostStop::Reason::kWaiting);
    AdvanceTo(limit_);
  }
  AdvanceTo(std::max(now_, clock_.FromSeconds(keys_[next_key_].seconds)));
  WaitEnds();
  PollKeys();
}

// A sweep end: the picture holds the whole sweep, the moment for the frames that waited for it.
void RenderHost::Delay(unsigned ms) {
  sweeps_.SweepEnds(VirtualNs(now_), passes_);
  WaitBegins();
  AdvanceTo(now_ + clock_.DelayUnits(ms));
  WaitEnds();
}

// A frame due at this very moment shows this screen, but is taken only once the render is known
// to go on past it: the program may end now (a q handled after a sweep end's Delay(0)), and a
// render holds only the frames due before its end. It is kept until then.
void RenderHost::WaitBegins() {
  drawing_ = false;
  TakeFrames(now_);
  if (clock_.FrameBefore(next_frame_, now_ + 1)) {
    if (!held_) held_ = std::make_unique<Framebuffer>();
    *held_ = Screen;
    held_frame_ = next_frame_;
  }
}

void RenderHost::WaitEnds() {
  sweeps_.SweepStarts(VirtualNs(now_));
}

// The break may be taken on another thread (an encoder's): the wake descriptor ends the wait.
void RenderHost::WaitReadable(int fd) {
  pollfd p[2] = {{fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  for (;;) {
    if (*interrupted_) throw HostStop{HostStop::Reason::kInterrupted};
    const int ready = ::poll(p, wake_fd_ >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && p[0].revents) return;
  }
}

void RenderHost::LoopStarts() {
  loop_started_ = true;
}

void RenderHost::PassStarts() {
  ++passes_;
  if (!drawing_) {
    // The frames due before the sweep's first pass are no part of it (the loop's first sweep
    // excepted, below).
    if (passes_ > 1) TakeFrames(now_ + 1);
    drawing_ = true;
    __extension__ using Wide = __int128;
    const Wide ups = clock_.UnitsPerSecond();
    if (passes_ == 1) {
      // The loop's first sweep, its length not known yet: the frames due from its start wait
      // for its end as long as a sweep shorter than a frame can take (the window, on a real
      // clock, cannot tell how long that is and shows what its first few milliseconds drew).
      sweeps_.SweepStarts(VirtualNs(now_));
      waits_from_ = now_;
      slack_units_ = static_cast<int64_t>(ups * sweeps_.period_ns() / 1'000'000'000);
    } else {
      waits_from_ = now_ + 1;
      const int64_t slack_ns =
          sweeps_.SweepSlack(clock_.UnitsPerSecond() / RenderClock::kPassUnits);
      slack_units_ = static_cast<int64_t>(ups * slack_ns / 1'000'000'000);
    }
  }
  // The pass takes its time before it draws: the frames due meanwhile show the passes before.
  pass_start_ = now_;
  AdvanceTo(now_ + RenderClock::kPassUnits);
}

void RenderHost::InputBegins(std::string_view name, bool regular) {
  struct stat st {};
  const std::string path = name.empty() ? std::string("/dev/stdin") : std::string(name);
  if (regular && ::stat(path.c_str(), &st) == 0) data_bytes_ = st.st_size;
}

// The pass's sample sounds from the pass's start; after the end of the data, silence.
void RenderHost::SampleTaken(uint8_t sample, bool ended) {
  const int64_t index = RenderClock::SamplesBefore(pass_start_);
  if (!ended) {
    track_.Sample(index, sample);
    ++bytes_taken_;
    return;
  }
  track_.SilenceTo(index + 1);
  if (!data_ended_) {
    // The render ends a second after the data.
    data_ended_ = true;
    EndAt(pass_start_ + clock_.UnitsPerSecond(), HostStop::Reason::kEndOfData);
  }
}

void RenderHost::EndAt(int64_t t, HostStop::Reason reason) {
  if (limit_ < 0 || t < limit_) {
    limit_ = t;
    limit_reason_ = reason;
  }
}

void RenderHost::AdvanceTo(int64_t t) {
  if (limit_ >= 0 && t >= limit_) {
    // The render's end: every frame before it, as the screen stands.
    drawing_ = false;
    TakeFrames(limit_);
    now_ = limit_;
    throw HostStop{limit_reason_};
  }
  TakeFrames(t);
  now_ = t;
}

void RenderHost::TakeFrames(int64_t t) {
  while (clock_.FrameBefore(next_frame_, t)) {
    // Due in the sweep being drawn, and its end may still come within the slack: it waits.
    if (drawing_ && !clock_.FrameBefore(next_frame_, waits_from_) &&
        !clock_.FrameBefore(next_frame_, t - slack_units_)) {
      return;
    }
    if (*interrupted_ && !finished_) throw HostStop{HostStop::Reason::kInterrupted};
    output_.Frame(next_frame_, held_frame_ == next_frame_ ? *held_ : Screen);
    ++next_frame_;
  }
}

void RenderHost::Finish() {
  if (finished_) return;
  finished_ = true;
  // The frames due before the end that waited for a sweep end; a break before the first frame
  // (in the first read, say) still leaves a picture to play.
  drawing_ = false;
  TakeFrames(*interrupted_ && next_frame_ == 0 ? now_ + 1 : now_);
  track_.SilenceTo(RenderClock::SamplesBefore(now_));
  track_.Flush();
}

std::optional<double> RenderHost::ExpectedSeconds() const {
  std::optional<int64_t> end;
  if (limit_ >= 0) end = limit_;
  if (data_bytes_ >= 0 && !data_ended_) {
    // The bytes not read yet, a pass each, then the second after the end.
    const int64_t left = std::max<int64_t>(data_bytes_ - bytes_taken_, 0);
    const int64_t data_end = now_ + left * RenderClock::kPassUnits + clock_.UnitsPerSecond();
    if (!end || data_end < *end) end = data_end;
  }
  if (!end) return std::nullopt;
  return clock_.ToSeconds(*end);
}

}  // namespace platform
