/*
 * Plays unsigned 8-bit mono samples through SDL's audio queue, with no callback. Open leaves the
 * device paused, so samples can be queued before Resume starts them. One sample is one byte, so
 * Queued counts samples, and dividing by the rate gives the time left to play.
 */
#include "platform/hosts/real/sdl_audio.h"

#include "platform/hosts/real/held_standard_error.h"

namespace platform {

namespace {

// A device buffer of about 4 ms: the queue's depth, which paces the loop, then moves smoothly.
Uint16 BufferFor(int rate) {
  // Doubles until the buffer lasts at least 1/250 s: 8000 samples/s stays at 32 (4 ms), 44100 ends
  // at 256 (5.8 ms).
  Uint16 samples = 32;
  while (samples < 4096 && samples * 250 < rate) samples = static_cast<Uint16>(samples * 2);
  return samples;
}

}  // namespace

bool SdlAudio::Open(int rate, std::string* why) {
  Close();
  // Audio libraries (ALSA's above all) write their complaints to standard error.
  HeldStandardError held;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = "no audio device";
    return false;
  }
  audio_started_ = true;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = BufferFor(rate);
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts for the hardware itself, so the rate asked for holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    *why = SDL_GetNumAudioDevices(0) == 0 ? "no audio device" : "the audio device refused";
    // Close comes after the device count above, which needs the audio subsystem still up.
    Close();
    return false;
  }
  rate_ = rate;
  paused_ = true;
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started_ = false;
  paused_ = true;
}

void SdlAudio::Queue(const uint8_t* samples, size_t n) {
  if (device_ != 0 && n > 0) SDL_QueueAudio(device_, samples, static_cast<Uint32>(n));
}

size_t SdlAudio::Queued() const {
  return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

void SdlAudio::Resume() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  paused_ = false;
}

void SdlAudio::Pause() {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 1);
  // Drops what was queued, so Resume does not begin with old samples.
  SDL_ClearQueuedAudio(device_);
  paused_ = true;
}

}  // namespace platform
