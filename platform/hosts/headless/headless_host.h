// The headless host: memory only. A virtual clock that Delay advances without waiting, a
// scripted keyboard whose keys arrive at given passes of the acquisition loop, and a switch
// for whether graphics can start. Same file, same keys at the same passes: same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard/keystroke.h"

namespace platform {

struct ScriptedKey {
  long pass;  // 0: at the file-name prompt
  KeyEvent event;
};

// Thrown when the script ends the run (not the program): pass limit or nothing left to type.
struct HostStop {
  enum class Reason { kPasses, kWaiting } reason;
};

class HeadlessHost : public Host {
 public:
  // Keys are sorted by pass, in the given order within a pass. max_passes < 0: no limit.
  HeadlessHost(std::vector<ScriptedKey> keys, long max_passes, bool graphics_available);

  void TextClear() override {}
  void TextWrite(std::string_view) override {}
  void TextMoveCursor(int, int) override {}
  void PollKeys() override;
  // The program waits for a key: the next scripted one enters now, due or not.
  void IdleWait() override;
  void Delay(unsigned ms) override { clock_ms_ += ms; }
  bool OpenGraphics() override { return graphics_available_; }
  void CloseGraphics() override {}
  void WaitReadable(int fd) override;
  void LoopStarts() override;
  void PassStarts() override;

  uint64_t ClockMs() const { return clock_ms_; }
  long PassesStarted() const { return passes_started_; }
  bool LoopStarted() const { return loop_started_; }

 private:
  bool DeliverNext();  // the next scripted key, due or not; false when none is left

  std::vector<ScriptedKey> keys_;
  size_t next_ = 0;
  long max_passes_;
  bool graphics_available_;
  bool loop_started_ = false;
  long passes_started_ = 0;
  uint64_t clock_ms_ = 0;
};

}  // namespace platform
