#include "entry/demo_recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string DemoRecordingHint(const std::string& program_dir) {
  if (!program_dir.empty()) {
    const std::string installed = program_dir + "/../share/lumatrel/VOICE.VOC";
    char resolved[PATH_MAX];
    if (IsFile(installed) && realpath(installed.c_str(), resolved) != nullptr) {
      return std::string("Try ") + resolved + ", a short spoken recording.";
    }
  }
  return "Try build/VOICE.VOC, the short recording the build makes (make demo).";
}

std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}
