// Reading the replay tool's ops log pass by pass, for the tests of the keys, the trace and the
// X-Y panel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "display/panel_rects.h"
#include "tests/program/replay_fixture.h"

namespace testing_support {

using KeyScript = std::vector<std::pair<long, std::string>>;

// One line of the ops log, with the pass it belongs to (0: before the loop).
struct Op {
  long pass = 0;
  std::string line;
  std::string name;
  std::vector<int> args;
  std::string text;  // OutTextXY only, unescaped

  int arg(size_t i) const { return i < args.size() ? args[i] : -1; }
};

inline std::vector<Op> ParseOps(const std::string& ops) {
  std::vector<Op> out;
  long pass = 0;
  size_t at = 0;
  while (at < ops.size()) {
    size_t end = ops.find('\n', at);
    if (end == std::string::npos) end = ops.size();
    Op op;
    op.line = ops.substr(at, end - at);
    at = end + 1;
    size_t pos = op.line.find(' ');
    op.name = op.line.substr(0, pos);
    while (pos != std::string::npos && pos + 1 < op.line.size()) {
      ++pos;
      if (op.line[pos] == '"') {
        for (size_t i = pos + 1; i < op.line.size() && op.line[i] != '"'; ++i) {
          if (op.line[i] == '\\') ++i;
          if (i < op.line.size()) op.text.push_back(op.line[i]);
        }
        break;
      }
      op.args.push_back(std::atoi(op.line.c_str() + pos));
      pos = op.line.find(' ', pos);
    }
    if (op.name == "pass") {
      pass = op.arg(0);
      continue;
    }
    op.pass = pass;
    out.push_back(std::move(op));
  }
  return out;
}

inline std::vector<Op> OpsOfPass(const std::vector<Op>& ops, long pass) {
  std::vector<Op> out;
  for (const auto& op : ops)
    if (op.pass == pass) out.push_back(op);
  return out;
}

inline std::vector<std::string> Lines(const std::vector<Op>& ops) {
  std::vector<std::string> out;
  for (const auto& op : ops) out.push_back(op.line);
  return out;
}

inline bool IsBarOn(const Op& op, const Rect& r) {
  return op.name == "Bar" && op.args == std::vector<int>{r.x1, r.y1, r.x2, r.y2};
}

// X-Y dots lie above the bottom panel; trace nodes at Sample + 200, on row 200 or below.
inline bool IsDot(const Op& op) {
  return op.name == "PutPixel" && op.arg(1) < 200;
}
inline bool IsNode(const Op& op) {
  return op.name == "PutPixel" && op.arg(1) >= 200;
}

inline std::vector<Op> Where(const std::vector<Op>& ops, bool (*keep)(const Op&)) {
  std::vector<Op> out;
  for (const auto& op : ops)
    if (keep(op)) out.push_back(op);
  return out;
}

inline std::vector<Op> Named(const std::vector<Op>& ops, const std::string& name) {
  std::vector<Op> out;
  for (const auto& op : ops)
    if (op.name == name) out.push_back(op);
  return out;
}

// The passes in which a sweep ended: every sweep end waits, Delay(0) included.
inline std::vector<long> SweepEndPasses(const std::vector<Op>& ops) {
  std::vector<long> out;
  for (const auto& op : Named(ops, "Delay")) out.push_back(op.pass);
  return out;
}

// The five status values of each refresh (a Bar on the value column, then five texts).
inline std::vector<std::vector<std::string>> StatusRefreshes(const std::vector<Op>& ops) {
  std::vector<std::vector<std::string>> out;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (!IsBarOn(ops[i], StatusValueRect)) continue;
    std::vector<std::string> values;
    for (size_t j = i + 1; j < ops.size() && j <= i + 5 && ops[j].name == "OutTextXY"; ++j) {
      values.push_back(ops[j].text);
    }
    out.push_back(values);
  }
  return out;
}

// The trace lines of each sweep, split at the sweep ends.
inline std::vector<std::vector<Op>> SweepLines(const std::vector<Op>& ops) {
  std::vector<std::vector<Op>> sweeps(1);
  for (const auto& op : ops) {
    if (op.name == "Line") sweeps.back().push_back(op);
    if (op.name == "Delay") sweeps.emplace_back();
  }
  return sweeps;
}

// A varied, deterministic signal that stays inside the bottom panel (samples 5..245).
inline std::string Wave(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i);
    s.push_back(static_cast<char>(
        125 + std::lround(80 * std::sin(0.21 * t) + 40 * std::sin(0.037 * t + 1))));
  }
  return s;
}

inline std::string SampleBytes(const std::vector<int>& values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// "" when the two logs are equal, else where they first part (keeps failure output short).
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  auto la = OpsStartingWith(a, ""), lb = OpsStartingWith(b, "");
  size_t i = 0;
  while (i < la.size() && i < lb.size() && la[i] == lb[i]) ++i;
  std::string left = i < la.size() ? la[i] : "(end)", right = i < lb.size() ? lb[i] : "(end)";
  return "op " + std::to_string(i) + ": " + left + " | " + right;
}

// The program over the given samples, with keys at passes.
inline Outcome RunOn(const std::string& samples, long passes, const KeyScript& keys = {}) {
  TempFile file(samples);
  return Replay(Script(file.path(), passes, keys));
}

// `count` presses of one key, one a pass from `first` on.
inline KeyScript Presses(const std::string& key, long first, int count) {
  KeyScript keys;
  for (int i = 0; i < count; ++i) keys.push_back({first + i, key});
  return keys;
}

inline KeyScript operator+(KeyScript a, const KeyScript& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace testing_support
