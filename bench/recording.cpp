#include "bench/recording.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bench {

namespace {
std::string g_path;
std::vector<uint8_t> g_bytes;
}  // namespace

bool TakeRecordingArgument(int* argc, char** argv) {
  constexpr const char* kFlag = "--recording=";
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      g_path = argv[i] + std::strlen(kFlag);
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  if (g_path.empty()) {
    std::fprintf(stderr, "usage: %s --recording=FILE [other flags]\n", argv[0]);
    return false;
  }
  std::ifstream in(g_path, std::ios::binary);
  g_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (g_bytes.empty()) {
    std::fprintf(stderr, "cannot read the recording %s\n", g_path.c_str());
    return false;
  }
  return true;
}

const std::string& RecordingPath() {
  return g_path;
}

const std::vector<uint8_t>& RecordingBytes() {
  return g_bytes;
}

}  // namespace bench
