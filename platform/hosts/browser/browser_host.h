// The browser host: the text screen in the page's terminal widget, the picture on its canvas,
// keys from the page's key events (pushed in by page_exports.cpp while the program waits), the
// microphone as standard input. The loop runs at a pace (passes per second), giving the browser
// its thread while ahead; at the display's refresh rate (at most 20 a second) the host puts the
// picture on the canvas and gives the browser its thread (it shows the canvas at its next frame).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/code_page_437.h"
#include "platform/host.h"
#include "platform/hosts/browser/page_sound.h"
#include "platform/hosts/frame_schedule.h"
#include "platform/hosts/host_title.h"
#include "platform/hosts/loop_watch.h"
#include "platform/hosts/pace_control.h"
#include "platform/hosts/strip/strip_input.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

// A scripted run, for tests: holds at given passes (the page presses keys meanwhile), and an
// end after a number of passes, as the replay tool's --passes.
struct BrowserScript {
  std::vector<long> holds;  // sorted
  long max_passes = -1;     // < 0: no limit
};

// The page's schedule may fall this far behind and catch up: it rests until the next frame (at
// most kMostFramesPerSecond a second), one wake-up for both, since each wake-up costs the
// browser far more than the passes between them.
inline constexpr int64_t kPageMostBehindNs = 70'000'000;
inline constexpr double kMostFramesPerSecond = 20;

class BrowserHost final : public Host {
 public:
  explicit BrowserHost(BrowserScript script);

  void TextClear() override;
  void TextWrite(std::string_view bytes) override;
  void TextMoveCursor(int row, int col) override;
  void PollKeys() override;
  void IdleWait() override;
  void Delay(unsigned ms) override;
  bool OpenGraphics() override;
  void CloseGraphics() override;
  void WaitReadable(int fd) override;
  void LoopStarts() override;
  void PassStarts() override;
  // The page types each character of a name as the PC's byte for it; its file system names
  // files in UTF-8 (and reads a path as UTF-8, however short: never the PC's bytes).
  std::string SystemFileName(std::string_view name) const override { return Cp437ToUtf8(name); }
  void InputBegins(std::string_view name, bool regular) override;
  void SampleTaken(uint8_t sample, bool ended) override {
    sound_.SampleTaken(sample, ended);
    strip_.SampleTaken(ended);
  }
  void SeekableInput(int handle) override { strip_.SeekableInput(handle); }
  void SamplesRead(const uint8_t* /*data*/, int n) override { strip_.SamplesRead(n); }

  // The pace the samples start at; none: by what they come from (a file kFilePace, the
  // microphone full, as the desktop's pipe).
  void SetStartingPace(std::optional<Pace> pace) { pace_.SetStarting(pace); }
  // A host key from the page (the pace's; full screen is the page's own). A held key's repeats
  // step the pace on.
  void OnHostKey(HostKey key);
  // The page's seek bar: to `fraction` of the file (a tap or a drag on it).
  void SeekToFraction(double fraction);

  // Shows the picture if it changed since last shown (the end of a run).
  void PresentIfChanged();
  // Still at the file-name prompt: the acquisition loop has not started.
  bool AtPrompt() const { return !loop_started_; }
  // Text typed for the user (a dropped file's name, a paste, a touch keyboard's letters), in
  // UTF-8: enters the keyboard buffer as the PC's bytes as it has room (a character the PC has
  // no byte for is left out). "\r", "\x1b" and "\b" are Enter, Esc and Backspace.
  void Type(std::string_view text);
  // A key from the page: into the keyboard buffer, after any text still being typed.
  void Press(const KeyEvent& event);
  long PassesStarted() const { return passes_started_; }
  // The page lets a scripted hold go.
  void Release() { held_ = false; }

 private:
  void TakeTyped();
  void Present(int first_row, int rows);
  void ShowFrame();
  void FrameIfDue(int64_t slack_ns);
  void Hold(long pass);
  void WaitEnded();
  // The page's wait (page.h), the sound's samples handed over first; `release` as Flush's.
  void PageWait(int ms, bool wake_on_news, bool release = true);

  // The strip under the picture (browser_host_strip.cpp): its line, refreshed at most every
  // tenth of a second (or now), and the seeking keys.
  void ShowStrip(bool now = false);
  void SeekSeconds(int seconds);
  void SavePicture();

  // The pace (browser_host_pace.cpp).
  void KeepPace();
  void ShowTitle();
  // The program's pause, begun (at its wait for a key in graphics) or ended.
  void SetPaused(bool paused);

  BrowserScript script_;
  size_t next_hold_ = 0;
  bool held_ = false;
  bool loop_started_ = false;
  long passes_started_ = 0;
  bool graphics_open_ = false;
  bool mic_started_ = false;
  std::vector<KeyEvent> typed_;  // typed_next_ on: not yet in the keyboard buffer
  size_t typed_next_ = 0;
  std::vector<uint32_t> rgba_;  // the picture as the canvas takes it
  std::array<uint32_t, 16> colours_{};
  int64_t last_rest_ns_ = 0;  // when the browser last had its thread

  LoopWatch loop_;
  FrameSchedule frames_;
  PaceControl pace_{kPageMostBehindNs};
  HostTitle title_;
  PageSound sound_;
  StripInput strip_;
  std::string strip_line_;
  int64_t next_strip_ns_ = 0;
  std::string strip_note_;  // in the strip until strip_note_until_ns_
  int64_t strip_note_until_ns_ = 0;
};

// The host main installed; page_exports.cpp hands it what the page sends.
inline BrowserHost* PageHost = nullptr;

}  // namespace platform
