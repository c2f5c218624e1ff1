// The real host: text mode on the controlling terminal, graphics in an SDL2 window. Keys from
// both fill one keyboard buffer; the host's own keys (host_keys.h) act here and never enter it.
// The loop runs at a pace (passes per second), sleeping while ahead. Frames are shown at the
// display's refresh rate from inside the host's own calls, and always before a wait.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/real/desktop_strip.h"
#include "platform/hosts/real/sdl_audio.h"
#include "platform/hosts/real/sdl_window.h"
#include "platform/hosts/real/text_view.h"
#include "platform/keyboard/keystroke.h"
#include "platform/keyboard/term_keys.h"
#include "platform/pace/pace_choice.h"
#include "platform/pace/pacer.h"

namespace platform {

// Thrown from inside the host's calls when a file dropped on the window starts the program
// again: the entry's caller resets the program and its platform, then calls BeginFreshRun.
struct FreshRun {
  std::string name;
};

class RealHost final : public Host {
 public:
  RealHost();
  ~RealHost() override;
  // The pace the samples start at; none: by what they come from (a regular file kFilePace,
  // anything else full). Before Start.
  void SetStartingPace(std::optional<Pace> pace) { pace_.SetStarting(pace); }
  // Sound on from the start.
  void SetSound(bool on) { sound_requested_ = on; }
  // Takes over the terminal; false when the process has no controlling terminal.
  bool Start();
  // Window closed, terminal restored.
  void Shutdown();
  // Types `line` and Enter for the user, ahead of anything typed in the terminal: the command
  // line's file name, taken by the prompt as if typed there.
  void TypeAhead(std::string_view line);
  // A fresh run on a dropped file (FreshRun): the window stays, `name` is typed at the new
  // prompt with Enter.
  void BeginFreshRun(const std::string& name);

  void TextClear() override;
  void TextWrite(std::string_view bytes) override;
  void TextMoveCursor(int row, int col) override;
  void PollKeys() override;
  void IdleWait() override;
  void Delay(unsigned ms) override;
  bool OpenGraphics() override;
  void CloseGraphics() override;
  void WaitReadable(int fd) override;
  void ShowUserScreen() override;
  bool StandardInputIsConsole() const override { return stdin_is_console_; }
  void LoopStarts() override {
    loop_passes_ = 0;
    loop_started_ = true;
  }
  void PassStarts() override;
  void InputBegins(std::string_view name, bool regular) override;
  void SamplesRead(const uint8_t* data, int n) override;
  void SeekableInput(int handle) override { strip_.SeekableInput(handle); }

  // A key press from the window or the terminal: the host's own, or into the keyboard buffer.
  // A held key's repeats change the pace but toggle nothing.
  void Deliver(const KeyEvent& event, bool repeat = false);

 private:
  void PumpAll(int timeout_ms);  // window events and terminal bytes, waiting up to timeout_ms
  void ReadTerminal();
  void RedrawText();       // the whole text screen again, on a blank one, at the terminal's size
  void FitTextView();      // the text view to the terminal's size
  void Tick(int64_t now);  // events when due, a handled key's effect, a frame that is due
  void PresentIfDue(int64_t now, int64_t slack_ns);
  void Present(int64_t now);
  int64_t FrameSlack() const;
  void SweepEnds(int64_t now);
  void WaitEnded(int64_t now);

  // The pace (real_host_pace.cpp).
  void KeepPace();
  void SleepUntil(int64_t deadline);
  void OnHostKey(HostKey key);
  void ChangePace(Pace pace);
  void ShowTitle();

  // The strip (real_host_strip.cpp).
  HostFacts StripFacts() const;
  void RefreshStrip();
  void OnStripKey(HostKey key);
  void TakeDrop(const std::string& path);

  // The sound (real_host_sound.cpp).
  void PassSample();
  void FlushSound();
  size_t QueueTarget() const;
  int64_t SoundWaitNs();
  void FeedSilence();
  bool StartSound();
  void StopSound();
  void ToggleSound();

  SdlWindow window_;
  DesktopStrip strip_{window_};
  bool loop_started_ = false;
  TextView text_view_;
  bool user_screen_ = false;  // the user's own screen is back for a closing message
  std::unique_ptr<TermKeyDecoder> decoder_;
  std::deque<KeyEvent> typed_ahead_;  // TypeAhead's keys not yet in the keyboard buffer
  bool started_ = false;
  bool stdin_is_console_ = false;
  uint32_t poll_count_ = 0;
  int64_t next_pump_ns_ = 0;
  int64_t next_frame_ns_ = 0;
  int64_t frame_ns_ = 16'666'667;
  int64_t esc_deadline_ns_ = 0;
  bool key_arrived_ = false;      // a key came since the last present: show its effect early
  int64_t sweep_started_ns_ = 0;  // when the current sweep began to be drawn (0: not known)
  int64_t sweep_ns_ = 0;          // how long the last sweep took to draw
  bool pass_started_ = false;     // a pass began since the last IdleWait

  Pacer pacer_;
  PaceChoice pace_;  // the user's; the pacer follows the sound's rate while it plays
  bool sound_requested_ = false;
  std::string source_name_;
  bool waiting_for_data_ = false;
  std::string shown_title_;

  SdlAudio audio_;
  bool sound_on_ = false;
  Pace sound_opened_for_ = -1;       // the pace the device was opened for
  std::string sound_note_;           // what the title says of the sound
  std::array<uint8_t, 128> read_{};  // the sample source's last read...
  int read_n_ = 0;
  int read_used_ = 0;  // ...and how many of its bytes the passes have taken
  int64_t loop_passes_ = 0;
  std::vector<uint8_t> sound_batch_;  // samples not yet queued to the device
};

}  // namespace platform
