#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/program.h"
#include "platform/graph/graph.h"
#include "platform/ops/ops_log.h"
#include "platform/program_end.h"
#include "platform/reset.h"
#include "tools/replay/replay.h"

namespace replay {

namespace {

void FreshRun() {
  ResetProgram();
  platform::ResetPlatform();
}

}  // namespace

RunEnd RunOn(platform::HeadlessHost& host) {
  FreshRun();
  platform::InstallHost(&host);
  RunEnd end = platform::RunProgram(LumatrelMain);
  platform::InstallHost(nullptr);
  return end;
}

Result Run(const Options& options) {
  std::vector<platform::ScriptedKey> keys = options.keys;
  if (options.line) {
    // The line's characters and Enter come after the prompt's --key 0: keystrokes.
    std::vector<platform::ScriptedKey> typed;
    for (char c : *options.line) {
      typed.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {static_cast<uint8_t>(c), 0}}});
    }
    typed.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {13, 0x1C}}});
    auto at = keys.begin();
    while (at != keys.end() && at->pass == 0) ++at;
    keys.insert(at, typed.begin(), typed.end());
  } else if (std::none_of(keys.begin(), keys.end(), [](auto& k) { return k.pass == 0; })) {
    keys.insert(keys.begin(), {0, {platform::KeyEvent::Kind::kKeystroke, {13, 0x1C}}});
  }

  platform::HeadlessHost host(std::move(keys), options.passes, options.graphics);
  Result result;
  std::string ops;
  bool log = options.record_ops || !options.ops.empty();
  platform::OpsLog = log ? &ops : nullptr;
  RunEnd end = RunOn(host);
  platform::OpsLog = nullptr;
  result.ended = end.ended;
  result.exit_code = end.code;
  result.by_program = end.by_program;
  result.status = result.by_program ? result.exit_code : 0;
  result.clock_ms = host.ClockMs();
  long started = host.PassesStarted();
  // A pass counts once its key poll has run: the one Q ends does, one cut short does not.
  if (result.ended == "quit" || result.ended == "passes") {
    result.passes = started;
  } else {
    result.passes = started > 0 ? started - 1 : 0;
  }
  // Only a failed read keeps pass 1 from giving Sample its value.
  result.sample_set = started > 1 || (started == 1 && result.ended != "error");
  result.graphics_started = platform::GraphicsEverStarted();
  result.ops = std::move(ops);
  if (!options.ops.empty()) {
    if (FILE* f = std::fopen(options.ops.c_str(), "w")) {
      std::fwrite(result.ops.data(), 1, result.ops.size(), f);
      std::fclose(f);
    }
  }
  if (!options.png.empty() && result.graphics_started) WritePng(options.png);
  if (!options.screen.empty()) WriteScreen(options.screen);
  if (!options.state.empty()) WriteState(options.state, result);
  return result;
}

}  // namespace replay
