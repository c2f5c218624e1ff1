// The real host's status strip: the facts it shows, its keys, a file dropped on the window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/clock.h"
#include "platform/hosts/real/real_host.h"

namespace platform {

namespace {

// What the program would find when it opens `path`. A regular file is opened to see (which
// costs nothing); a FIFO or a device is not, since its opening may be seen by the other side.
DroppedKind KindOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {DroppedKind::Is::kMissing, {}};
    return {DroppedKind::Is::kUnreadable, std::strerror(errno)};
  }
  if (S_ISDIR(st.st_mode)) return {DroppedKind::Is::kFolder, {}};
  if (S_ISSOCK(st.st_mode)) return {DroppedKind::Is::kUnreadable, "a socket"};
  if (S_ISREG(st.st_mode)) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {DroppedKind::Is::kUnreadable, std::strerror(errno)};
    close(fd);
  } else if (access(path.c_str(), R_OK) != 0) {
    return {DroppedKind::Is::kUnreadable, std::strerror(errno)};
  }
  return {DroppedKind::Is::kFile, {}};
}

}  // namespace

StripFacts RealHost::HostFacts() const {
  return HostStripFacts(pace_, title_, SoundNote());
}

void RealHost::RefreshStrip() {
  if (!window_.IsOpen()) return;
  strip_.Refresh(HostFacts(), NowNs());
  if (auto drop = strip_.TakeDrop()) TakeDrop(*drop);
}

void RealHost::OnStripKey(HostKey key) {
  if (!window_.IsOpen()) return;
  const int64_t now = NowNs();
  switch (key) {
    case HostKey::kStrip:
      strip_.Toggle(HostFacts(), now);
      break;
    case HostKey::kSavePicture:
      // What the window shows is what is saved.
      if (ScreenChanged) Present(now);
      strip_.SavePicture(Screen, HostFacts(), now);
      break;
    case HostKey::kSeekBack:
      strip_.SeekSeconds(-5, HostFacts(), now);
      break;
    case HostKey::kSeekForward:
      strip_.SeekSeconds(5, HostFacts(), now);
      break;
    default:
      break;
  }
}

void RealHost::TakeDrop(const std::string& path) {
  const FileDrop drop = DropOf(path, KindOf(path), strip_.start_folder(), !loop_started_);
  strip_.Note(drop.note, HostFacts(), NowNs());
  switch (drop.action) {
    case FileDrop::Action::kType:
      terminal_->Type(drop.name);
      break;
    case FileDrop::Action::kFreshRun:
      throw FreshRun{drop.name};
    case FileDrop::Action::kRefuse:
      break;
  }
}

void RealHost::BeginFreshRun(const std::string& name) {
  loop_started_ = false;
  key_arrived_ = false;
  title_.SetWaitingForData(false);
  title_.SetPaused(false);
  strip_.Forget();
  TypeAhead(name);
}

}  // namespace platform
