// The speaker: unsigned 8-bit mono samples queued to SDL2's default audio device, which plays
// them at the rate it was opened with (SDL resamples to what the hardware takes).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SdlAudio {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() { Close(); }

  // Opens the device at `rate` samples a second, paused. False, with the reason in `why` and SDL
  // audio shut again, when there is no device or it refuses the rate. Prints nothing.
  bool Open(int rate, std::string* why);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int rate() const { return rate_; }

  void Queue(const uint8_t* samples, size_t n);
  // Samples queued and not yet handed to the device.
  size_t Queued() const;
  // Plays what is queued; Pause plays silence and forgets what was queued.
  void Resume();
  void Pause();
  bool Paused() const { return paused_; }

 private:
  SDL_AudioDeviceID device_ = 0;
  bool audio_started_ = false;
  bool paused_ = true;
  int rate_ = 0;
};

}  // namespace platform
