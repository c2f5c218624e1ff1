// Runs the program through the replay tool in-process, with standard output captured.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/text_screen.h"
#include "platform/graph/framebuffer.h"
#include "platform/keyboard/key_names.h"
#include "state/scope_state.h"
#include "tools/replay/replay.h"

namespace testing_support {

struct Outcome {
  replay::Result result;
  std::string out;  // what the program wrote to its standard output
};

// keys: {pass, KEY name as the replay tool takes it}
inline replay::Options Script(std::optional<std::string> line, long passes,
                              const std::vector<std::pair<long, std::string>>& keys = {}) {
  replay::Options o;
  o.line = std::move(line);
  o.passes = passes;
  o.record_ops = true;
  for (const auto& [pass, name] : keys) {
    auto event = platform::KeyByName(name);
    if (!event) throw std::runtime_error("unknown key name " + name);
    o.keys.push_back({pass, *event});
  }
  return o;
}

inline Outcome Replay(const replay::Options& options) {
  std::fflush(stdout);
  char path[] = "/tmp/lumatrel-out-XXXXXX";
  int fd = mkstemp(path);
  int saved = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  Outcome o{replay::Run(options), {}};
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) o.out.append(buf, static_cast<size_t>(n));
  close(fd);
  unlink(path);
  return o;
}

// A file of the given bytes in a fresh temporary directory; removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes, const std::string& name = "samples.bin") {
    char dir[] = "/tmp/lumatrel-test-XXXXXX";
    dir_ = mkdtemp(dir);
    path_ = dir_ + "/" + name;
    FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~TempFile() {
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_, path_;
};

inline int Pixel(int x, int y) {
  return platform::Screen.At(x, y);
}

// The lines of the ops log that start with `prefix`.
inline std::vector<std::string> OpsStartingWith(const std::string& ops, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < ops.size()) {
    size_t end = ops.find('\n', at);
    if (end == std::string::npos) end = ops.size();
    std::string line = ops.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

}  // namespace testing_support
