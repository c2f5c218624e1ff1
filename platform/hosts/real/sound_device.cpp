#include "platform/hosts/real/sound_device.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/held_standard_error.h"
#include "platform/hosts/real/sound_server_kind.h"

namespace platform {

namespace {

bool IsSocket(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The PulseAudio client library (SDL's, and ALSA's plugin for it) looks for a server at its
// usual places and, finding none, makes folders in the home and in /tmp and starts a server of
// its own. Told where the server is, it does neither: the desktop's server at its usual place,
// or that place alone when no server runs there (and then no sound from it). A server the
// user named is left as it is.
void PointPulseAtItsServer() {
  if (std::getenv("PULSE_SERVER") != nullptr) return;
  std::string place;
  if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH")) {
    if (IsSocket(std::string(runtime) + "/native")) place = std::string(runtime) + "/native";
  }
  if (place.empty()) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    place = (xdg != nullptr && *xdg != '\0' ? std::string(xdg)
                                            : "/run/user/" + std::to_string(::getuid())) +
            "/pulse/native";
  }
  ::setenv("PULSE_SERVER", ("unix:" + place).c_str(), 1);
}

// The device's buffer: 16 to 32 ms, a power of two; what the device takes from the queue at a
// time. Much larger, and the sound lags the picture. SDL's PipeWire driver asks the graph for
// the buffer's time as its period, with nothing kept beyond it: twice as long there, else a
// busy machine makes gaps of a period.
Uint16 BufferFor(int rate) {
  const char* driver = SDL_GetCurrentAudioDriver();
  const int per_second = driver != nullptr && std::string_view(driver) == "pipewire" ? 32 : 64;
  Uint16 samples = 32;
  while (samples < 8192 && samples * per_second < rate) samples = static_cast<Uint16>(samples * 2);
  return samples;
}

// A sound server keeps as much as the client asks of it, by default one device buffer: a
// client thread held up longer than that (a busy machine) leaves the server without samples, a
// gap. Asked for more, it rides that out; the user's own setting stands.
constexpr int kServerLatencyMs = 40;

// PipeWire resamples a stream to its graph's rate with a filter whose delay grows with the
// ratio and the quality, and tells no client of it: at its default quality a stream at 2000/s
// is heard some 25 ms later than one at 8000/s, which puts the sound out of step with the
// picture at low paces. A shorter filter keeps them in step (PipeWire's pulse layer takes it
// from the client's properties; PulseAudio, which resamples as its own setting says, ignores
// it). The user's own properties stand.
constexpr const char* kResampling = "resample.quality=2";

// What the server is asked to keep: ours, or the user's own setting.
int64_t ServerLatencyMs() {
  const char* asked = std::getenv("PULSE_LATENCY_MSEC");
  const long ms = asked != nullptr ? std::strtol(asked, nullptr, 10) : 0;
  return ms > 0 ? ms : kServerLatencyMs;
}

// What the server holds of the stream beyond the device's buffer. PipeWire's pulse layer keeps
// what it was asked to, and its graph, run in cycles of a quarter of that (the stream's node
// latency), plays what it took a cycle later: measured against PulseAudio, some 10 ms more at
// every pace.
int64_t ServerHoldsNs() {
  const int64_t ms = ServerLatencyMs();
  const char* driver = SDL_GetCurrentAudioDriver();
  const char* server = std::getenv("PULSE_SERVER");
  const bool pipewire = driver != nullptr && std::string_view(driver) == "pulseaudio" &&
                        server != nullptr && std::string_view(server).rfind("unix:", 0) == 0 &&
                        ListenerIsPipeWire(server + 5);
  return (pipewire ? ms + ms / 4 : ms) * 1'000'000;
}

}  // namespace

bool SoundDevice::Open(int rate, std::string* why) {
  Close();
  PointPulseAtItsServer();
  ::setenv("PULSE_LATENCY_MSEC", std::to_string(kServerLatencyMs).c_str(), 0);
  ::setenv("PULSE_PROP", kResampling, 0);
  // Audio libraries (ALSA's above all) write their complaints to standard error.
  HeldStandardError held;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = "no audio device";
    return false;
  }
  audio_started_ = true;
  ring_.Clear();
  shaper_ = SoundShaper(rate);
  hush_.store(false);
  release_.store(false);
  playing_ = false;
  // As much as the server may hold: what it drops of a stream joining others is silence.
  lead_in_ = static_cast<int>(BufferFor(rate)) + rate * kServerLatencyMs / 1000;
  lead_in_size_ = lead_in_;
  takes_ = TakeMeter();
  take_.store(0);
  prioritised_ = false;
  resting_.store(0);
  SDL_AudioSpec want{};
  want.freq = rate;
  // Signed samples, though the data is unsigned: a server that runs short fills with zeros,
  // which are silence only in a signed format (PipeWire's pulse layer does so for 8-bit
  // streams too, and zero there is full scale).
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = BufferFor(rate);
  want.callback = &SoundDevice::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    *why = SDL_GetNumAudioDevices(0) <= 0 ? "no audio device" : "the audio device refused";
    Close();
    return false;
  }
  rate_ = rate;
  buffer_ = have.samples;
  server_latency_ns_ = ServerHoldsNs();
  last_take_ns_.store(NowNs(), std::memory_order_release);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SoundDevice::Quiet() const {
  // Two buffers: the one the device plays and the one the server holds of it.
  return resting_.load(std::memory_order_acquire) >= 3 * static_cast<int64_t>(buffer_);
}

bool SoundDevice::Stopped() const {
  return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SoundDevice::Close() {
  if (device_ != 0) {
    Hush();
    // At most a few buffers' time; a device that stopped calling back is closed anyway.
    for (int i = 0; i < 100 && !Quiet(); ++i) SDL_Delay(5);
    SDL_CloseAudioDevice(device_);
  }
  device_ = 0;
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started_ = false;
}

void SoundDevice::Fill(void* self, Uint8* out, int len) {
  static_cast<SoundDevice*>(self)->Fill(reinterpret_cast<int16_t*>(out),
                                        len / static_cast<int>(sizeof(int16_t)));
}

// On the device's thread.
namespace {
// An 8-bit level as a signed 16-bit sample: 128 is 0, and every level maps exactly.
int16_t Signed(uint8_t level) {
  return static_cast<int16_t>((level - kSoundRest) * 256);
}
}  // namespace

void SoundDevice::Fill(int16_t* out, int len) {
  last_take_ns_.store(NowNs(), std::memory_order_release);
  if (!prioritised_) {
    // Ahead of the machine's other work where the system allows it (as SDL asks, by other
    // means, for its thread): a device thread held up leaves the server short, a gap.
    prioritised_ = true;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), -10);
  }
  // A server's cycle, measured once the lead-in has filled what it holds (that first filling
  // comes back to back too, and is no cycle). Bounded by what a server holds, as a server
  // that ran dry refills it in one go.
  if (lead_in_ == 0) {
    takes_.Took(len, NowNs());
    take_.store(std::min(takes_.largest(), lead_in_size_), std::memory_order_release);
    cycle_start_ns_.store(takes_.cycle_start_ns(), std::memory_order_release);
    cycle_taken_.store(takes_.cycle(), std::memory_order_release);
  }
  // A stream just opened starts with silence: a server joining it to what it plays already
  // may drop the stream's first moments.
  const int lead = std::min(lead_in_, len);
  std::fill(out, out + lead, int16_t{0});
  lead_in_ -= lead;
  out += lead;
  len -= lead;
  if (hush_.exchange(false, std::memory_order_acq_rel)) {
    ring_.Clear();
    playing_ = false;
  }
  if (!playing_) {
    const size_t queued = ring_.Size();
    const bool released = release_.exchange(false, std::memory_order_acq_rel);
    const size_t level = static_cast<size_t>(take()) + head_start_.load(std::memory_order_acquire);
    playing_ = queued > 0 && (released || queued >= level);
  }
  for (int i = 0; i < len; ++i) {
    uint16_t slot = 0;
    const bool queued = playing_ && ring_.Peek(&slot);
    if (!queued) playing_ = false;
    if (!queued || slot == kRingSilence) {
      out[i] = Signed(shaper_.Step(SoundShaper::kSilent).value);
      if (queued) ring_.Pop();
      continue;
    }
    const SoundShaper::Out o = shaper_.Step(slot);
    out[i] = Signed(o.value);
    if (o.took) ring_.Pop();
  }
  if (shaper_.resting()) {
    resting_.fetch_add(len, std::memory_order_acq_rel);
  } else {
    resting_.store(0, std::memory_order_release);
  }
}

}  // namespace platform
