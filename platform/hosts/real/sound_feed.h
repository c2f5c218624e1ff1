// The real host's sound: the sample the program takes in each pass, played at the pace's rate
// while sound is on, on the sound device (opened and closed by the sound worker, never waited
// for); the device's queue then sets the pace. Waits, the pause and the end of the data are
// silence, reached and left over ramps. A device that does not answer is given up, and one
// whose server goes away is looked for again: the picture and the keys never wait on either.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hosts/pace_control.h"
#include "platform/hosts/real/sound_device.h"
#include "platform/hosts/real/sound_worker.h"

namespace platform {

// How long a device may keep from answering (an open, or a playing device that takes nothing)
// before it is given up, and how long in a stream's first seconds, when a server may take longer
// to start it. A test of something else than the giving up, on a loaded machine, gives longer.
struct SoundPatience {
  int64_t give_up_ns = 1'000'000'000;
  int64_t starting_give_up_ns = 3'000'000'000;
};

class SoundFeed {
 public:
  SoundFeed() = default;
  explicit SoundFeed(SoundPatience patience) : patience_(patience) {}

  // Sound on once the samples come (the command line's, or F12 at the prompt).
  void SetRequested(bool on) { requested_ = on; }
  bool requested() const { return requested_; }
  // Sound on as the user asked for it: playing, or on its way (opening, looked for again).
  bool on() const {
    return phase_ == Phase::kOpening || phase_ == Phase::kOn || phase_ == Phase::kLost;
  }
  // It waits on the worker: the device asked to open, or looked for again.
  bool Waits() const { return phase_ == Phase::kOpening || phase_ == Phase::kLost; }
  // The device plays and takes samples: its queue is the pace's clock.
  bool Clocks(int64_t now) const;
  // What the title says of the sound.
  const std::string& note() const { return note_; }
  // The note changed since the last call (the device answered, stopped, came back).
  bool TakeNoteChanged();

  // The sample the program took in a pass, or the end of the data (host.h).
  void SampleTaken(uint8_t sample, bool ended) {
    const uint16_t slot = ended ? kRingSilence : sample;
    if (phase_ == Phase::kOpening) {
      // Kept for the device, which starts on them: the sound begins with the first sample.
      if (pending_.size() < kMostPending) pending_.push_back(slot);
      return;
    }
    // A device held up takes nothing: what it would play late is dropped beyond a bound.
    if (phase_ != Phase::kOn || device().Queued() > held_up_queue_) return;
    device().Push(slot);
  }

  // How long before a sample handed over now is heard: the queue, the device's buffer and
  // what the sound server keeps. While the device clocks.
  int64_t LeadNs() const;
  // How long the loop is ahead of the device (0: not ahead). While the device clocks this is
  // the pace's clock.
  int64_t WaitNs() const;
  // The latest time the feed wants to be called (Idle): while it waits on the worker or looks
  // at a playing device; none (INT64_MAX) otherwise.
  int64_t IdleDeadlineNs(int64_t now) const;
  // Often, drawing or waiting: takes what the worker has done, closes a device switched off
  // once it is quiet, gives up a device that does not answer, looks again for a lost one.
  void Idle(PaceControl& pace);
  // In each wait of the loop: what was queued plays now, short of the usual head start.
  void Waiting() {
    if (phase_ == Phase::kOn) device().Release();
  }

  // Sound at the pace's rate once the device is open; the pace's schedule follows the rate
  // the device plays at.
  void Start(PaceControl& pace);
  // Sound off; the schedule goes back to the pace.
  void Stop(PaceControl& pace);
  // F12: on or off; before the samples come, on or off once they do.
  void Toggle(PaceControl& pace);
  // The device closed (with the window), what it played faded out first: waits for that
  // only while the device answers.
  void Close();

 private:
  enum class Phase {
    kIdle,     // nothing wanted of the device (it may still be closing on the worker)
    kOpening,  // asked to open
    kOn,       // open and playing
    kFading,   // switched off: fades out, then closed
    kLost,     // its server went away: opened again until it answers or the look ends
  };

  size_t HeadStart() const;  // the queue's time ahead of the device, in samples
  size_t QueueTarget() const;
  void Ask(int64_t now);  // the device opened for opened_for_
  void Opened(const SoundWorker::Done& done, PaceControl& pace);
  void GiveUp(PaceControl& pace, const std::string& note);
  void SetNote(const std::string& note);

  // The worker, started the first time sound is wanted; its device.
  SoundWorker& worker();
  SoundDevice& device() const { return worker_->device(); }

  SoundWorker* worker_ = nullptr;
  static constexpr size_t kMostPending = 1 << 16;  // a second at the highest pace
  std::vector<uint16_t> pending_;                  // taken while the device opens
  Phase phase_ = Phase::kIdle;
  uint64_t request_ = 0;    // the worker's request the feed waits on, or was answered
  int64_t asked_ns_ = 0;    // when it was made
  int64_t opened_ns_ = 0;   // when the device opened
  Pace stalled_for_ = -1;   // given up for taking nothing: the pace it was open for...
  int64_t stalled_ns_ = 0;  // ...and when (its close tells a server gone from one hung)
  int64_t lost_ns_ = 0;     // when the device was lost (kLost)
  int64_t faded_ns_ = 0;    // when it began to fade (kFading)
  size_t held_up_queue_ = 0;
  bool requested_ = false;
  bool missing_ = false;  // sound wanted, and no device for it
  bool been_on_ = false;
  bool note_changed_ = false;
  Pace opened_for_ = -1;  // the pace the device was opened (or is asked to open) for
  std::string note_;      // what the title says of the sound
  SoundPatience patience_;
};

}  // namespace platform
