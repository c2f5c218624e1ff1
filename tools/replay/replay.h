// lumatrel-replay: the real program on the headless host, scripted, with what its screens showed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/headless/headless_host.h"

namespace replay {

struct Options {
  std::optional<std::string> line;  // typed at the prompt, then Enter
  std::vector<platform::ScriptedKey> keys;
  long passes = 10000;
  bool graphics = true;
  std::string png, screen, state, ops;  // output files; empty: not written
  bool record_ops = false;              // keep the ops log in the result (tests)
};

struct Result {
  std::string ended;        // quit, passes, waiting, error, break, graphics
  int exit_code = 0;        // the program's own
  int status = 0;           // the tool's exit status
  bool by_program = false;  // the program ended itself (not the pass limit or the script)
  long passes = 0;
  bool sample_set = false;  // Sample has had its first value
  uint64_t clock_ms = 0;
  bool graphics_started = false;
  std::string ops;
};

// How one run of the program ended.
using platform::RunEnd;

// Runs the whole program once on the given host, from a fresh state (callers may pass a host
// of their own that watches or disturbs the run). Scope, screens and counters stay as the run
// left them; the host is uninstalled afterwards.
RunEnd RunOn(platform::HeadlessHost& host);

// Runs the program once as the tool's options say.
Result Run(const Options& options);

// Output writers, each from the state the last Run left.
bool WritePng(const std::string& path);
bool WriteScreen(const std::string& path);
bool WriteState(const std::string& path, const Result& result);
std::string StateJson(const Result& result);

// Parses the command line; on a usage error returns nullopt with the message in `error`.
// The usage lines --help prints.
std::string UsageText();

std::optional<Options> ParseArgs(const std::vector<std::string>& args, bool* list_keys,
                                 std::string* error);

}  // namespace replay
