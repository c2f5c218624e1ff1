// The speaker: SDL2's default audio device, fed from its own thread with the samples the loop
// hands over (8-bit levels, played as signed 16-bit mono at the rate it was opened with). What
// it plays is shaped (sound_shaper.h): when the loop hands over nothing (a wait, the pause, a
// stall) it slides to silence, and back to the samples when they come. Open, Close and
// Stopped may wait on a sound server and are called on the sound worker's thread alone
// (sound_worker.h); the rest is the loop's side, which never waits.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/sample_ring.h"
#include "platform/sound/sound_shaper.h"
#include "platform/sound/take_meter.h"

namespace platform {

class SoundDevice {
 public:
  SoundDevice() = default;
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
  ~SoundDevice() { Close(); }

  // Opens the device at `rate` samples a second, playing silence. False, with the reason in
  // `why` and SDL audio shut again, when there is no device or it refuses the rate. Prints
  // nothing, and starts no sound server.
  bool Open(int rate, std::string* why);
  // Fades out what plays, lets the silence reach the speaker, then closes (waits that long).
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int rate() const { return rate_; }
  // The device's own buffer, in samples: what one call of its callback takes.
  int buffer() const { return buffer_; }
  // Of what the device took in its last cycle, what it has not played yet at `now` (taken at
  // the rate it plays at).
  int64_t InDevice(int64_t now) const {
    const int64_t taken = cycle_taken_.load(std::memory_order_acquire);
    const int64_t since = now - cycle_start_ns_.load(std::memory_order_acquire);
    return std::max<int64_t>(0, taken - since * rate_ / 1'000'000'000);
  }
  // What the sound server keeps of the stream beyond the device's buffer: as asked of it, and
  // PipeWire's graph cycle.
  int64_t ServerLatencyNs() const { return server_latency_ns_; }
  // What it takes from the queue at once: a buffer, or the several a sound server's cycle asks
  // for back to back (the most seen in one cycle since the device opened).
  int take() const { return std::max(buffer_, take_.load(std::memory_order_acquire)); }

  // The loop's side: the next data sample, or a sample's time of silence.
  void Data(uint8_t sample) { ring_.Push(sample); }
  void Silence() { ring_.Push(kRingSilence); }
  void Push(uint16_t slot) { ring_.Push(slot); }
  // Samples handed over and not yet taken by the device.
  size_t Queued() const { return ring_.Size(); }
  // Drops what is queued, fading out what plays.
  void Hush() { hush_.store(true, std::memory_order_release); }
  // From silence, the device starts on the samples once a take and this many more are queued,
  // so that the loop has a head start; or at once after Release (the loop is about to wait,
  // and what it queued is all there is for now).
  void SetHeadStart(size_t samples) { head_start_.store(samples, std::memory_order_release); }
  void Release() { release_.store(true, std::memory_order_release); }
  // Since the last Hush (or the opening), the device has played silence long enough that no
  // sound is left on its way to the speaker: it can be closed without a click.
  bool Quiet() const;
  // When the device last took samples (or opened): a device that stops calling back is held
  // up by its server.
  int64_t LastTakeNs() const { return last_take_ns_.load(std::memory_order_acquire); }
  // The open device has stopped for good: its server went away (the worker's side).
  bool Stopped() const;

 private:
  static void Fill(void* self, Uint8* out, int len);
  void Fill(int16_t* out, int len);  // len samples

  SDL_AudioDeviceID device_ = 0;
  bool audio_started_ = false;
  int rate_ = 0;
  int buffer_ = 0;
  SampleRing<1 << 16> ring_;  // about a second at the highest pace
  SoundShaper shaper_{8000};  // the device thread's own
  std::atomic<bool> hush_{false};
  std::atomic<bool> release_{false};
  std::atomic<size_t> head_start_{0};
  bool playing_ = false;  // the device thread's: taking samples from the ring
  int lead_in_ = 0;       // the device thread's: silence to play first
  int lead_in_size_ = 0;
  TakeMeter takes_;  // the device thread's
  std::atomic<int> take_{0};
  bool prioritised_ = false;
  std::atomic<int64_t> resting_{0};  // samples played at the rest level since the last sound
  std::atomic<int64_t> last_take_ns_{0};
  int64_t server_latency_ns_ = 0;
  std::atomic<int64_t> cycle_taken_{0};
  std::atomic<int64_t> cycle_start_ns_{0};
};

}  // namespace platform
