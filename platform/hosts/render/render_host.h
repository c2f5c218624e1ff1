// The render host: the headless screen and keyboard on a virtual clock at the pace. A pass lasts
// 1/pace seconds, a Delay its milliseconds, the pause until the script's next key. Frame n falls
// due at n/fps seconds and shows the picture the window would show then, by the window's own
// rule (FrameSchedule::SweepSlack): where the sweep under way is drawn in less than a frame, the
// frame waits for its end and shows the sweep whole; otherwise (a long sweep, drawn across; a
// wait; the pause) it is the screen as it stands at its time (a pass takes its time before it
// draws, so a frame shows the passes completed by then). The sound track is the samples read,
// one a pass, with silence in the waits and after the end of the data.
//
// The render ends where the program ends, at the longest length asked for, one second after the
// end of the data, or one second into a wait for a key the script no longer has.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graph/framebuffer.h"
#include "platform/host.h"
#include "platform/hosts/frame_schedule.h"
#include "platform/hosts/render/key_script.h"
#include "platform/hosts/render/render_clock.h"
#include "platform/hosts/render/render_settings.h"
#include "platform/hosts/render/sound_track.h"
#include "platform/program_end.h"

namespace platform {

// Where the frames and the sound go.
class RenderOutput {
 public:
  virtual ~RenderOutput() = default;
  // `picture` (platform::Screen as it stands, or as it stood when the frame fell due) is frame n
  // (n counts from 0, one by one). Its marks say what changed since the last frame.
  virtual void Frame(int64_t n, Framebuffer& picture) = 0;
  // The next samples of the track, at the pace's rate.
  virtual void Sound(const uint8_t* samples, size_t n) = 0;
};

class RenderHost : public Host {
 public:
  // `interrupted`, when set, stops the render at the next frame (Ctrl+C); `wake_fd` (or -1)
  // becomes readable when it is set, and ends a wait for input.
  RenderHost(const RenderSettings& settings, std::vector<TimedKey> keys, RenderOutput& output,
             const volatile std::sig_atomic_t* interrupted, int wake_fd = -1);

  void TextClear() override {}
  void TextWrite(std::string_view) override {}
  void TextMoveCursor(int, int) override {}
  void PollKeys() override;
  void IdleWait() override;
  void Delay(unsigned ms) override;
  bool OpenGraphics() override { return true; }
  void CloseGraphics() override {}
  void WaitReadable(int fd) override;
  void LoopStarts() override;
  void PassStarts() override;
  void InputBegins(std::string_view name, bool regular) override;
  void SampleTaken(uint8_t sample, bool ended) override;

  // After the program has ended (or a HostStop): the track's end.
  void Finish();

  int64_t FramesDone() const { return next_frame_; }
  double SecondsDone() const { return clock_.ToSeconds(now_); }
  // The length the render will likely have, in seconds; nothing while it cannot be told.
  std::optional<double> ExpectedSeconds() const;

 private:
  // Moves the clock on to unit t, taking every frame due before it from the screen as it is.
  // Throws HostStop where the render ends first.
  void AdvanceTo(int64_t t);
  void EndAt(int64_t t, HostStop::Reason reason);
  // Takes the frames due before unit t; in a short sweep's drawing, those that may still wait
  // for its end are left.
  void TakeFrames(int64_t t);
  // A wait begins (a sweep end, the pause): the frames due by now are taken as the screen is.
  void WaitBegins();
  void WaitEnds();
  int64_t VirtualNs(int64_t units) const;

  RenderClock clock_;
  std::vector<TimedKey> keys_;
  size_t next_key_ = 0;
  std::vector<KeyEvent> prompt_keys_;  // FILE and Enter, typed at the prompt
  size_t next_prompt_key_ = 0;
  RenderOutput& output_;
  const volatile std::sig_atomic_t* interrupted_;
  int wake_fd_;
  SoundTrack track_;

  int64_t now_ = 0;  // units since the loop started
  int64_t next_frame_ = 0;
  int64_t limit_ = -1;  // the longest length, in units; -1: none
  HostStop::Reason limit_reason_ = HostStop::Reason::kLength;
  bool loop_started_ = false;
  bool finished_ = false;

  FrameSchedule sweeps_;               // the sweeps' drawing time, in virtual nanoseconds
  int64_t passes_ = 0;                 // passes started since the loop began
  bool drawing_ = false;               // a sweep is being drawn (no wait since its first pass)
  int64_t waits_from_ = 0;             // the frames due from here on (units) may wait for its end
  int64_t slack_units_ = 0;            // how long a frame due in it may wait for its end
  std::unique_ptr<Framebuffer> held_;  // the screen at a wait's start, for a frame due then
  int64_t held_frame_ = -1;            // that frame; -1: none

  int64_t pass_start_ = 0;  // when the pass under way started
  bool data_ended_ = false;
  int64_t data_bytes_ = -1;  // the size of a regular file; -1 unknown
  int64_t bytes_taken_ = 0;
};

}  // namespace platform
