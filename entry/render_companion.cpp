#include "entry/render_companion.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kCompanion = "lumatrel-render";

std::string RunningProgram() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

}  // namespace

std::vector<std::string> RenderCompanionPlaces(const std::string& self) {
  std::vector<std::string> places;
  if (!self.empty()) {
    const std::filesystem::path folder = std::filesystem::path(self).parent_path();
    places.push_back((folder / kCompanion).string());
    // An install moved or staged elsewhere (DESTDIR) keeps bin/ and libexec/ side by side.
    places.push_back((folder / LUMATREL_LIBEXEC_FROM_BIN / kCompanion).lexically_normal().string());
  }
  const std::string configured = std::string(LUMATREL_LIBEXEC_DIR) + "/" + kCompanion;
  if (places.empty() || places.back() != configured) places.push_back(configured);
  return places;
}

int RunRenderCompanion(char** argv) {
  // A place without the companion is passed over; one that has it but cannot run it is told.
  std::string failed;
  int failure = 0;
  for (const std::string& place : RenderCompanionPlaces(RunningProgram())) {
    ::execv(place.c_str(), argv);
    if (errno != ENOENT && errno != ENOTDIR && failed.empty()) {
      failed = place;
      failure = errno;
    }
  }
  if (failed.empty()) {
    std::fprintf(stderr,
                 "lumatrel: --render needs the video render, which is not installed: install "
                 "the package lumatrel-render (or build lumatrel with FFmpeg's libraries)\n");
  } else {
    std::fprintf(stderr, "lumatrel: cannot start the video render %s: %s\n", failed.c_str(),
                 std::strerror(failure));
  }
  return 1;
}
