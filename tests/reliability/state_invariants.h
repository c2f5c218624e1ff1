// What must hold of the scope state whenever the program hands control to its host: at the start
// of every pass (after the previous pass's key), at every key poll (the pause's included) and at
// every sweep end's wait. A headless host that checks it at those calls watches a whole run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/drift.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/platform.h"
#include "state/scope_state.h"

namespace reliability {

enum class At { kPassStart, kKeyPoll, kSweepEnd };

inline bool IsSpeedDelay(int ms) {
  return ms >= 0 && ms <= 450 && ms % 50 == 0;
}

// Empty while the state holds; otherwise what is wrong. `delay_ms`: the wait asked for at a
// sweep end.
inline std::string BrokenInvariant(At at, int delay_ms = 0) {
  const ScopeState& s = Scope;
  char why[200];
  auto broken = [&why](const char* format, int a, int b = 0) {
    std::snprintf(why, sizeof why, format, a, b);
    return std::string(why);
  };
  if (s.NodeCount < 22 || s.NodeCount > 70)
    return broken("NodeCount %d outside 22..70", s.NodeCount);
  if (s.StepWidth != 545 / s.NodeCount) {
    return broken("StepWidth %d with NodeCount %d", s.StepWidth, s.NodeCount);
  }
  if (s.TraceColor < 1 || s.TraceColor > 15) return broken("TraceColor %d", s.TraceColor);
  if (s.Mode != 1 && s.Mode != 2) return broken("Mode %d", s.Mode);
  if (s.BottomOn != 0 && s.BottomOn != 1) return broken("BottomOn %d", s.BottomOn);
  if (s.TopOn != 0 && s.TopOn != 1) return broken("TopOn %d", s.TopOn);

  // Only the pause polls keys between a sweep's last node and its reset.
  const bool in_pause = at == At::kKeyPoll && s.NodeIndex > s.NodeCount;
  if (in_pause) {
    if (s.SweepDelay != 500 || UpCase(s.LastKey) != 'P' || !IsSpeedDelay(s.SavedDelay)) {
      return broken("pause with SweepDelay %d, SavedDelay %d", s.SweepDelay, s.SavedDelay);
    }
  } else if (!IsSpeedDelay(s.SweepDelay)) {
    return broken("SweepDelay %d outside a pause", s.SweepDelay);
  }
  if (at == At::kSweepEnd) {
    if (delay_ms != s.SweepDelay)
      return broken("waited %d with SweepDelay %d", delay_ms, s.SweepDelay);
    if (s.NodeIndex <= s.NodeCount) {
      return broken("a wait at node %d of %d, before the sweep's end", s.NodeIndex, s.NodeCount);
    }
  }

  if (s.Drift < 0 || s.Drift > 255 || s.Drift % 3 != 0) return broken("Drift %d", s.Drift);
  // Every turn draws twice; before the first draw the bounds keep their start values.
  if (RandomSeed == 0) {
    if (s.DriftHigh != 255 || s.DriftLow != 0) {
      return broken("bounds %d..%d before the first turn", s.DriftLow, s.DriftHigh);
    }
  } else if (s.DriftHigh < 190 || s.DriftHigh > 254 || s.DriftLow < 0 || s.DriftLow > 100) {
    return broken("bounds %d..%d after a turn", s.DriftLow, s.DriftHigh);
  }
  if (s.XYBase != 300 && s.XYBase != 320) return broken("XYBase %d", s.XYBase);
  return {};
}

// A headless host that checks the state at every call the program makes at those moments and
// keeps the first thing found wrong. The state is complete only once the start values are set,
// which happens before the prompt's first key poll.
class CheckingHost : public platform::HeadlessHost {
 public:
  CheckingHost(std::vector<platform::ScriptedKey> keys, long max_passes, bool graphics)
      : HeadlessHost(std::move(keys), max_passes, graphics) {
    CallEveryPass();
  }

  void PassStarts() override {
    Check(At::kPassStart);
    HeadlessHost::PassStarts();
  }
  void PollKeys() override {
    Check(At::kKeyPoll);
    HeadlessHost::PollKeys();
  }
  void Delay(unsigned ms) override {
    Check(At::kSweepEnd, static_cast<int>(ms));
    HeadlessHost::Delay(ms);
  }

  const std::string& Broken() const { return broken_; }
  long Checks() const { return checks_; }

 private:
  void Check(At at, int delay_ms = 0) {
    ++checks_;
    if (!broken_.empty()) return;
    broken_ = BrokenInvariant(at, delay_ms);
    if (!broken_.empty()) broken_ += " (pass " + std::to_string(PassesStarted()) + ")";
  }

  std::string broken_;
  long checks_ = 0;
};

}  // namespace reliability
