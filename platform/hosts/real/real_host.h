// The real host: text mode on the controlling terminal, graphics in an SDL2 window. Keys from
// both fill one keyboard buffer. Frames are shown at the display's refresh rate from inside the
// host's own calls, and always before a wait; the loop itself never waits for the window.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "platform/host.h"
#include "platform/hosts/real/sdl_window.h"
#include "platform/keyboard/term_keys.h"

namespace platform {

class RealHost final : public Host {
 public:
  RealHost();
  ~RealHost() override;
  // Takes over the terminal; false when the process has no controlling terminal.
  bool Start();
  // Window closed, terminal restored.
  void Shutdown();
  // Types `line` and Enter for the user, ahead of anything typed in the terminal: the command
  // line's file name, taken by the prompt as if typed there.
  void TypeAhead(std::string_view line);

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

 private:
  void PumpAll(int timeout_ms);  // window events and terminal bytes, waiting up to timeout_ms
  void ReadTerminal();
  void RedrawText();  // the whole text screen again, on a blank one
  void PresentIfDue(int64_t now, int64_t slack_ns);
  void Present(int64_t now);

  SdlWindow window_;
  std::unique_ptr<TermKeyDecoder> decoder_;
  std::deque<KeyEvent> typed_ahead_;  // TypeAhead's keys not yet in the keyboard buffer
  bool started_ = false;
  bool stdin_is_console_ = false;
  uint32_t poll_count_ = 0;
  int64_t next_pump_ns_ = 0;
  int64_t next_frame_ns_ = 0;
  int64_t frame_ns_ = 16'666'667;
  int64_t esc_deadline_ns_ = 0;
  bool key_arrived_ = false;  // a key came since the last present: show its effect early
};

}  // namespace platform
