#include "platform/hosts/headless/headless_host.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/console/keyboard_buffer.h"
#include "platform/ops/ops_log.h"

namespace platform {

HeadlessHost::HeadlessHost(std::vector<ScriptedKey> keys, long max_passes, bool graphics_available)
    : keys_(std::move(keys)), max_passes_(max_passes), graphics_available_(graphics_available) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.pass < b.pass; });
}

void HeadlessHost::PollKeys() {
  if (!loop_started_) {
    // At the prompt the keys enter one at a time, each when the line input asks for one.
    if (KeyBufferEmpty() && next_ < keys_.size() && keys_[next_].pass == 0) {
      PushKeyEvent(keys_[next_++].event);
    }
    return;
  }
  while (next_ < keys_.size() && keys_[next_].pass <= Hooks.passes) {
    PushKeyEvent(keys_[next_++].event);
  }
  // Nothing more arrives before the next key's pass.
  if (!every_pass_) Hooks.poll_from = next_ < keys_.size() ? keys_[next_].pass : kNeverPass;
}

bool HeadlessHost::DeliverNext() {
  // A key that delivers nothing (F11) enters nothing; the wait takes the next one.
  while (next_ < keys_.size()) {
    PushKeyEvent(keys_[next_++].event);
    if (!KeyBufferEmpty()) return true;
  }
  return false;
}

void HeadlessHost::IdleWait() {
  if (!DeliverNext()) throw HostStop{HostStop::Reason::kWaiting};
}

void HeadlessHost::WaitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

void HeadlessHost::LoopStarts() {
  loop_started_ = true;
  if (max_passes_ == 0) throw HostStop{HostStop::Reason::kPasses};
}

void HeadlessHost::PassStarts() {
  if (max_passes_ >= 0 && Hooks.passes > max_passes_) {
    --Hooks.passes;  // the pass did not start
    throw HostStop{HostStop::Reason::kPasses};
  }
  if (OpsLog) LogOp("pass %ld", static_cast<long>(Hooks.passes));
  // Each pass is logged; otherwise the next call is the one that ends the run.
  if (!every_pass_ && !OpsLog) Hooks.call_from = max_passes_ >= 0 ? max_passes_ + 1 : kNeverPass;
}

}  // namespace platform
