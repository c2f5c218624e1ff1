#include "entry/render_companion.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kCompanion = "lumatrel-render";

// Plain string work, no std::filesystem: it would bring the C++ library's locales into a program
// that is measured by its memory at the prompt.
std::string RunningProgram() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// folder + "/" + relative, each leading "../" of relative taking a component off the folder.
std::string Beneath(std::string folder, std::string_view relative) {
  while (relative.starts_with("../")) {
    relative.remove_prefix(3);
    if (folder != "/") folder = FolderOf(folder);
  }
  if (relative.empty()) return folder;
  if (folder != "/") folder += '/';
  return folder.append(relative);
}

}  // namespace

std::vector<std::string> RenderCompanionPlaces(const std::string& self) {
  std::vector<std::string> places;
  if (!self.empty()) {
    const std::string folder = FolderOf(self);
    places.push_back(Beneath(folder, kCompanion));
    // An install moved or staged elsewhere (DESTDIR) keeps bin/ and libexec/ side by side.
    places.push_back(Beneath(folder, std::string(LUMATREL_LIBEXEC_FROM_BIN) + "/" + kCompanion));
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
