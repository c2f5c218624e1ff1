// The headless host: memory only. A virtual clock that Delay advances without waiting, a
// scripted keyboard whose keys arrive at given passes of the acquisition loop, and a switch
// for whether graphics can start. Same file, same keys at the same passes: same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard/keystroke.h"
#include "platform/pass_hooks.h"
#include "platform/program_end.h"

namespace platform {

struct ScriptedKey {
  long pass;  // 0: at the file-name prompt
  KeyEvent event;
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
  // The passes the loop started, in this host's run or the last one; in PassStarts, the pass
  // starting counts.
  long PassesStarted() const { return static_cast<long>(Hooks.passes); }
  bool LoopStarted() const { return loop_started_; }

 protected:
  // A host that looks at every pass and key poll: called at each, not only when a key is due.
  void CallEveryPass() { every_pass_ = true; }

 private:
  bool DeliverNext();  // the next scripted key, due or not; false when none is left

  std::vector<ScriptedKey> keys_;
  size_t next_ = 0;
  long max_passes_;
  bool graphics_available_;
  bool loop_started_ = false;
  bool every_pass_ = false;
  uint64_t clock_ms_ = 0;
};

}  // namespace platform
