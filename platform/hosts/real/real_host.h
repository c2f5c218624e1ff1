// The real host: text mode on the controlling terminal, graphics in an SDL2 window. Its parts,
// each with one job: the terminal reader and the window's events bring keys to the host-key
// handler (the host's own keys act there, the rest fill the keyboard buffer); the pace control
// and the frame schedule (shared with the browser host) say when to sleep and when to show a
// frame; the sound feed plays the samples; the title tells the pace and the source. The loop
// runs at a pace (passes per second), sleeping while ahead. Frames are shown at the display's
// refresh rate from inside the host's own calls, and always before a wait.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/hosts/frame_schedule.h"
#include "platform/hosts/host_title.h"
#include "platform/hosts/loop_watch.h"
#include "platform/hosts/pace_control.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/desktop_strip.h"
#include "platform/hosts/real/event_wait.h"
#include "platform/hosts/real/host_key_handler.h"
#include "platform/hosts/real/picture_delay.h"
#include "platform/hosts/real/plain_terminal.h"
#include "platform/hosts/real/present_log.h"
#include "platform/hosts/real/sdl_window.h"
#include "platform/hosts/real/sound_feed.h"
#include "platform/hosts/real/terminal_reader.h"
#include "platform/hosts/real/text_view.h"
#include "platform/hosts/real/window_connection.h"
#include "platform/keyboard/keystroke.h"
#include "platform/sources/listen_source.h"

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
  void SetSound(bool on) { sound_.SetRequested(on); }
  // Standard input is a source of the sound server (--listen): the title and the strip name it
  // and tell its notes; sound is refused where it would play back into it. Before Start.
  void ListenTo(const ListenStatus* status) { listen_ = status; }
  // Takes over the terminal; false when the process has no controlling terminal.
  bool Start();
  // Window closed, terminal restored.
  void Shutdown();
  // Types `line` and Enter for the user, ahead of anything typed in the terminal: the command
  // line's file name, taken by the prompt as if typed there. After Start.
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
  void LoopStarts() override { loop_started_ = true; }
  void PassStarts() override;
  void InputBegins(std::string_view name, bool regular) override;
  void SeekableInput(int handle) override { strip_.input().SeekableInput(handle); }
  void SamplesRead(const uint8_t* /*data*/, int n) override { strip_.input().SamplesRead(n); }
  void SampleTaken(uint8_t sample, bool ended) override {
    if (!ended) ++samples_;
    sound_.SampleTaken(sample, ended);
    strip_.input().SampleTaken(ended);
  }
  void SourceRefilled(const SourceRefill& refill) override;

  // A key press from the window or the terminal: the host's own, or into the keyboard buffer.
  // A held key's repeats change the pace but toggle nothing.
  void Deliver(const KeyEvent& event, bool repeat = false) { keys_.Deliver(event, repeat); }

 private:
  void RedrawText();       // the whole text screen again, on a blank one, at the terminal's size
  void FitTextView();      // the text view to the terminal's size
  void Tick(int64_t now);  // events when due, a handled key's effect, a frame that is due
  void PresentIfDue(int64_t now, int64_t slack_ns);
  int64_t SweepSlack();  // how long a frame that falls due waits for the sweep end
  void Present(int64_t now);
  void ShowDelayed(int64_t now);  // a held-back picture whose sound is heard now
  void WaitEnded(int64_t now);
  void ShowTitle();
  // The program's pause, begun (at its wait for a key in the window) or ended.
  void SetPaused(bool paused);
  void LookAtSound();  // what the sound device did meanwhile; the title says it

  // Listening (real_host_listen.cpp): the source's news into the title; the sound's note.
  void LookAtListening();
  bool RefusesSound();
  std::string_view SoundNote() const;

  // The waits (real_host_wait.cpp). Blocks once until the first of: an event of the window, a
  // key, data on data_fd (-1: none), a signal, deadline_ns, the frame due (frame_slack_ns after
  // its slot), the sound's need; then takes what came.
  Woken WaitForAny(int64_t deadline_ns, int data_fd = -1, int64_t frame_slack_ns = 0);
  // The same without waiting: what has come.
  void LookForEvents();
  void TakeEvents(const Woken& woken);
  void ReadTerminal();  // the terminal's keys, and what they tell of the terminal

  // The pace (real_host_pace.cpp).
  void KeepPace();
  void SleepUntil(int64_t deadline, bool unseen = false);
  // A window nobody sees, with no sound to keep in step: the loop wakes an eighth of a second
  // apart and runs the passes due by then; a sweep end's wait is kept in the schedule, not
  // slept. Shown at once when seen again.
  bool Unseen(bool sound_clocks) const;
  void UnseenPace(bool unseen);

  // The wait for data and the live source's pace (real_host_data_wait.cpp).
  bool MayShowDuringDataWait() const;
  void LookAtSource(int64_t now);
  void PlayingPaceChanged(int64_t now);

  // The strip (real_host_strip.cpp).
  StripFacts HostFacts() const;
  void RefreshStrip();
  void OnStripKey(HostKey key);
  void TakeDrop(const std::string& path);

  SdlWindow window_;
  WindowConnection connection_;  // the window's, for the waits
  DesktopStrip strip_{window_};
  bool loop_started_ = false;  // the acquisition loop has begun: the prompt is over
  TextView text_view_;
  PlainText plain_text_;
  bool plain_ = false;        // a plain terminal: the text as lines (plain_terminal.h)
  bool user_screen_ = false;  // the user's own screen is back for a closing message
  std::unique_ptr<TerminalReader> terminal_;
  bool started_ = false;
  bool stdin_is_console_ = false;
  int64_t next_pump_ns_ = 0;
  bool key_arrived_ = false;  // a key came since the last present: show its effect early

  LoopWatch loop_;
  FrameSchedule frames_;
  // The user's; the pacer follows the sound's rate while it plays. The pace's sleeps end at
  // frame slots up to 15 ms late (real_host_pace.cpp): the schedule catches up twice that.
  PaceControl pace_{40 * kMs};
  SoundFeed sound_;
  HostTitle title_;
  HostKeyHandler keys_{window_,
                       pace_,
                       sound_,
                       [this] { ShowTitle(); },
                       [this](HostKey key) { OnStripKey(key); },
                       [this] { return RefusesSound(); }};
  const ListenStatus* listen_ = nullptr;
  uint32_t listen_seen_ = 0;    // the source's changes last shown
  bool sound_refused_ = false;  // F12 was refused: the title says why

  PictureDelay delayed_;  // the pictures held back while sound plays
  PresentLog log_;
  int64_t samples_ = 0;         // the source's samples taken since it began
  int64_t kept_samples_ = 0;    // ...when the last picture was held back
  bool unseen_ = false;         // the loop runs in the unseen window's bursts
  int64_t unseen_wake_ns_ = 0;  // the last burst's start
  int64_t passes_ = 0;          // passes started
  int live_fd_ = -1;            // the stream last refilled...
  int64_t refill_got_ = 0;      // ...with this many bytes...
  int64_t refill_pass_ = 0;     // ...in this pass
};

}  // namespace platform
