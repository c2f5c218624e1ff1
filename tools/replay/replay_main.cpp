#include <algorithm>
#include <cstdio>

#include "platform/keyboard/key_names.h"
#include "platform/standard_descriptors.h"
#include "tools/replay/replay.h"

int main(int argc, char** argv) {
  platform::OpenClosedStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    std::fputs(replay::UsageText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  bool list_keys = false;
  std::string error;
  auto options = replay::ParseArgs(args, &list_keys, &error);
  if (!options) {
    std::fprintf(stderr, "lumatrel-replay: %s\n", error.c_str());
    return 64;
  }
  if (list_keys) {
    for (const std::string& line : platform::KeyListLines()) std::printf("%s\n", line.c_str());
    return 0;
  }
  return replay::Run(*options).status;
}
