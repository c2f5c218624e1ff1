#include "platform/hosts/real/sound_feed.h"

#include <algorithm>
#include <limits>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/sound_words.h"

namespace platform {

namespace {

// How far the loop may run ahead of the device: the picture leads the sound by about this
// much and the device's buffer, and the loop may stall this long (a busy machine) before the
// device runs short. The queue holds what the device takes at once beyond this.
constexpr int64_t kQueueNs = 20 * kMs;
// A device that has taken nothing for this long is held up (its server stopped): the pace's
// own schedule runs the loop meanwhile. Well beyond a server's longest cycle.
constexpr int64_t kHeldUpNs = 250 * kMs;
// What is kept for a device held up, at most: the sound that late is dropped.
constexpr int64_t kHeldUpQueueNs = 250 * kMs;
// A device that does not answer (open, or take samples) for SoundPatience's time is given up.
// A server may take longer to begin a stream than to keep one going (PulseAudio's first stream
// on a sink waits up to about two seconds after its first buffers): longer in a stream's first
// seconds.
constexpr int64_t kStartingNs = 4000 * kMs;
// A device whose server went away is opened again this often, for this long.
constexpr int64_t kLookAgainNs = 500 * kMs;
constexpr int64_t kLookForNs = 5000 * kMs;
// While the feed waits on the worker, or looks at a playing device, it is called this often.
constexpr int64_t kWaitingLookNs = 10 * kMs;
constexpr int64_t kPlayingLookNs = 100 * kMs;
// The closing's fade, waited for at the end while the device answers.
constexpr int64_t kClosingWaitNs = 600 * kMs;

int64_t Samples(int64_t rate, int64_t ns) {
  return rate * ns / 1'000'000'000;
}

}  // namespace

SoundWorker& SoundFeed::worker() {
  if (worker_ == nullptr) worker_ = &SoundWorker::Get();
  return *worker_;
}

size_t SoundFeed::QueueTarget() const {
  return static_cast<size_t>(device().take()) + HeadStart();
}

size_t SoundFeed::HeadStart() const {
  return static_cast<size_t>(Samples(device().rate(), kQueueNs));
}

// In a stream's first seconds a server that holds it up is starting it (see kStartingNs): the
// loop waits for it as for any device, and no sound is lost, until it is given up.
bool SoundFeed::Clocks(int64_t now) const {
  return phase_ == Phase::kOn &&
         (now - device().LastTakeNs() < kHeldUpNs || now - opened_ns_ < kStartingNs);
}

bool SoundFeed::TakeNoteChanged() {
  const bool changed = note_changed_;
  note_changed_ = false;
  return changed;
}

void SoundFeed::SetNote(const std::string& note) {
  if (note == note_) return;
  note_ = note;
  note_changed_ = true;
}

// The queue, what the device took and has not yet played, and what the server keeps: about
// the latency it was asked for, less half a buffer, and a whole cycle more where it pulls one
// at a time (PipeWire's graph: the device's take then exceeds its buffer). Measured with
// bench/sound_sync.py against PulseAudio's and PipeWire's null sinks.
int64_t SoundFeed::LeadNs() const {
  const int64_t rate = device().rate();
  const int64_t cycle = std::max(0, device().take() - device().buffer());
  const int64_t ahead = static_cast<int64_t>(device().Queued()) + device().InDevice(NowNs()) +
                        cycle - device().buffer() / 2;
  return ahead * 1'000'000'000 / rate + device().ServerLatencyNs();
}

// What is queued beyond the target, in time.
int64_t SoundFeed::WaitNs() const {
  if (phase_ != Phase::kOn) return 0;
  const size_t queued = device().Queued();
  const size_t target = QueueTarget();
  if (queued <= target) return 0;
  return static_cast<int64_t>(queued - target) * 1'000'000'000 / device().rate();
}

int64_t SoundFeed::IdleDeadlineNs(int64_t now) const {
  switch (phase_) {
    case Phase::kIdle:
      return stalled_for_ > 0 ? now + kWaitingLookNs : std::numeric_limits<int64_t>::max();
    case Phase::kOn:
      return now + kPlayingLookNs;
    default:
      return now + kWaitingLookNs;
  }
}

void SoundFeed::Ask(int64_t now) {
  request_ = worker().Open(static_cast<int>(opened_for_));
  asked_ns_ = now;
}

void SoundFeed::GiveUp(PaceControl& pace, const std::string& note) {
  // Closed on the worker whenever the device answers again; nothing here waits for it.
  request_ = worker().Close();
  phase_ = Phase::kIdle;
  opened_for_ = -1;
  pending_.clear();
  SetNote(note);
  pace.pacer().SetPace(pace.playing(), NowNs());
}

void SoundFeed::Opened(const SoundWorker::Done& done, PaceControl& pace) {
  const Pace wanted = opened_for_;
  if (!done.open) {
    if (phase_ == Phase::kLost) return;  // looked for again later
    phase_ = Phase::kIdle;
    opened_for_ = -1;
    pending_.clear();
    missing_ = true;
    SetNote(done.why == "no audio device" ? std::string(kNoSoundDeviceNote)
                                          : "no sound: " + done.why);
    return;
  }
  if (phase_ != Phase::kOn && phase_ != Phase::kFading) opened_ns_ = NowNs();
  phase_ = Phase::kOn;
  missing_ = false;
  been_on_ = true;
  device().SetHeadStart(HeadStart());
  for (const uint16_t slot : pending_) device().Push(slot);
  pending_.clear();
  held_up_queue_ = QueueTarget() + static_cast<size_t>(Samples(done.rate, kHeldUpQueueNs));
  if (done.rate < wanted) {
    SetNote("sound at " + PaceText(done.rate) + " (the device's highest)");
  } else if (pace.steady() == kFullPace) {
    SetNote("sound on at " + PaceText(done.rate));
  } else {
    SetNote(std::string(kSoundOnNote));
  }
  pace.pacer().SetPace(done.rate, NowNs());
}

void SoundFeed::Idle(PaceControl& pace) {
  const int64_t now = NowNs();
  switch (phase_) {
    case Phase::kIdle:
      if (stalled_for_ > 0) {
        if (worker().done().request == request_ && now - stalled_ns_ < patience_.give_up_ns) {
          phase_ = Phase::kLost;
          opened_for_ = stalled_for_;
          lost_ns_ = now;
          SetNote(std::string(kSoundLookingNote));
          Ask(now);
          stalled_for_ = -1;
        } else if (now - stalled_ns_ >= patience_.give_up_ns) {
          stalled_for_ = -1;
        }
      }
      return;
    case Phase::kFading:
      if (device().Quiet() || now - faded_ns_ > patience_.give_up_ns) {
        request_ = worker().Close();
        phase_ = Phase::kIdle;
        opened_for_ = -1;
      }
      return;
    case Phase::kOn: {
      const SoundWorker::Done done = worker().done();
      if (done.request == request_ && done.lost) {
        // The server went away: opened again (a server restarted answers at once).
        phase_ = Phase::kLost;
        lost_ns_ = now;
        SetNote(std::string(kSoundLookingNote));
        pace.pacer().SetPace(pace.playing(), now);
        Ask(now);
      } else if (now - device().LastTakeNs() > (now - opened_ns_ < kStartingNs
                                                    ? patience_.starting_give_up_ns
                                                    : patience_.give_up_ns)) {
        const Pace opened_for = opened_for_;
        GiveUp(pace, std::string(kSoundNotAnsweringNote));
        // A driver that says nothing of a server gone (SDL's PipeWire driver) only stops
        // calling back; its device then closes at once, where a hung server's does not.
        stalled_for_ = opened_for;
        stalled_ns_ = now;
      }
      return;
    }
    case Phase::kOpening:
    case Phase::kLost: {
      const SoundWorker::Done done = worker().done();
      if (done.request == request_) {
        Opened(done, pace);
        if (phase_ == Phase::kLost) {
          if (now - lost_ns_ > kLookForNs) {
            GiveUp(pace, std::string(kSoundLostNote));
          } else if (now - asked_ns_ > kLookAgainNs) {
            Ask(now);
          }
        }
      } else if (now - asked_ns_ > patience_.give_up_ns) {
        GiveUp(pace, std::string(kSoundNotAnsweringNote));
      }
      return;
    }
  }
}

// The rate the sound plays at: the pace's, the ladder's top for full, and the device's highest
// where the device takes less.
void SoundFeed::Start(PaceControl& pace_control) {
  stalled_for_ = -1;
  const Pace pace = pace_control.steady();
  const Pace wanted = pace == kFullPace ? TopRung() : pace;
  missing_ = false;
  // A device still fading out after F12 plays on; one for another pace is opened anew.
  if ((phase_ == Phase::kOn || phase_ == Phase::kFading) && opened_for_ == wanted) {
    SoundWorker::Done done = worker().done();
    Opened(done, pace_control);
    return;
  }
  phase_ = Phase::kOpening;
  opened_for_ = wanted;
  pending_.clear();
  Ask(NowNs());
  // Said at once; what the device answers is said when it does.
  SetNote(std::string(kSoundOnNote));
  pace_control.pacer().SetPace(pace_control.playing(), NowNs());
}

void SoundFeed::Stop(PaceControl& pace_control) {
  stalled_for_ = -1;
  // What plays fades out; the device is closed once that has been heard, so that it plays
  // nothing at all while sound is off.
  if (phase_ == Phase::kOn) {
    device().Hush();
    phase_ = Phase::kFading;
    faded_ns_ = NowNs();
  } else if (phase_ != Phase::kFading) {
    request_ = worker().Close();
    phase_ = Phase::kIdle;
    opened_for_ = -1;
  }
  SetNote(std::string(kSoundOffNote));
  pace_control.pacer().SetPace(pace_control.playing(), NowNs());
}

void SoundFeed::Toggle(PaceControl& pace_control) {
  if (on()) {
    Stop(pace_control);
  } else if (!pace_control.source_known()) {
    requested_ = !requested_;  // at the prompt: on once the samples come
    SetNote(std::string(requested_ ? kSoundOnNote : been_on_ ? kSoundOffNote : ""));
  } else if (missing_) {
    missing_ = false;  // no longer wanted: nothing to say of a device that is not there
    SetNote(std::string(been_on_ ? kSoundOffNote : ""));
  } else {
    Start(pace_control);
  }
}

void SoundFeed::Close() {
  const int64_t now = NowNs();
  // A device that answers fades out and closes in a few of its buffers; one held up (or a
  // worker stuck on its server) is left to the worker.
  if (worker_ == nullptr) return;  // sound never wanted
  const bool playing = phase_ == Phase::kOn || phase_ == Phase::kFading;
  const bool answers =
      playing && now - device().LastTakeNs() < kHeldUpNs && worker().BusySinceNs() == 0;
  if (playing) device().Hush();
  request_ = worker().Close();
  if (answers) {
    while (worker().done().request < request_ && NowNs() - now < kClosingWaitNs) {
      SDL_Delay(5);
    }
  }
  phase_ = Phase::kIdle;
  opened_for_ = -1;
}

}  // namespace platform
