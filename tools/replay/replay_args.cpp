#include <cerrno>
#include <cstdlib>

#include "platform/keyboard/key_names.h"
#include "tools/replay/replay.h"

namespace replay {

namespace {

bool ParseLong(const std::string& s, long* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < 0) return false;
  *out = v;
  return true;
}

}  // namespace

std::string UsageText() {
  return "Usage: lumatrel-replay [--line TEXT] [--key PASS:KEY]... [--passes N] [--no-graphics]\n"
         "                      [--png FILE] [--screen FILE] [--state FILE] [--ops FILE]\n"
         "       lumatrel-replay --list-keys | --help\n"
         "\n"
         "Runs the program on a headless host with a scripted keyboard (KEY at pass PASS; pass 0:\n"
         "at the prompt, then TEXT and Enter) for N passes (default 10000), then writes the\n"
         "graphics screen as a PNG, the text screen, the state as JSON and the graphics\n"
         "operations. --list-keys lists the KEY names. See docs/REPLAY.md.\n";
}

std::optional<Options> ParseArgs(const std::vector<std::string>& args, bool* list_keys,
                                 std::string* error) {
  Options o;
  *list_keys = false;
  auto value = [&](size_t& i, std::string* out) {
    if (i + 1 >= args.size()) {
      *error = "missing value after " + args[i];
      return false;
    }
    *out = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--list-keys") {
      *list_keys = true;
    } else if (a == "--no-graphics") {
      o.graphics = false;
    } else if (a == "--line") {
      if (!value(i, &v)) return std::nullopt;
      o.line = v;
    } else if (a == "--passes") {
      if (!value(i, &v)) return std::nullopt;
      if (!ParseLong(v, &o.passes)) {
        *error = "bad pass count: " + v;
        return std::nullopt;
      }
    } else if (a == "--key") {
      if (!value(i, &v)) return std::nullopt;
      size_t colon = v.find(':');
      long pass = 0;
      if (colon == std::string::npos || !ParseLong(v.substr(0, colon), &pass)) {
        *error = "bad --key (PASS:KEY): " + v;
        return std::nullopt;
      }
      auto key = platform::KeyByName(v.substr(colon + 1));
      if (!key) {
        *error = "unknown key name: " + v.substr(colon + 1);
        return std::nullopt;
      }
      o.keys.push_back({pass, *key});
    } else if (a == "--png" || a == "--screen" || a == "--state" || a == "--ops") {
      if (!value(i, &v)) return std::nullopt;
      (a == "--png" ? o.png : a == "--screen" ? o.screen : a == "--state" ? o.state : o.ops) = v;
    } else {
      *error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace replay
