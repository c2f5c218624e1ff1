#include "platform/hosts/real/picture_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/strip/picture_name.h"
#include "platform/png/indexed_png.h"

namespace platform {

PictureSaved SavePictureIn(const std::string& folder, const std::tm& local, const uint8_t* pixels) {
  PictureSaved saved;
  const std::string base = folder == "/" ? "" : folder;
  int fd = -1;
  for (int n = 1; n <= kPictureNameTries && fd < 0; ++n) {
    saved.path = base + "/" + PictureName(local, n);
    // O_EXCL fails on any name there, a dangling link too; O_NOFOLLOW says so once more.
    fd = open(saved.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    saved.error = std::strerror(errno);
    return saved;
  }
  struct stat made;
  fstat(fd, &made);
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    saved.error = std::strerror(errno);
    close(fd);
  } else {
    errno = 0;
    bool written = WriteIndexedPngTo(f, pixels, kScreenWidth, kScreenHeight);
    int error = errno;
    if (std::fclose(f) != 0 && written) {
      written = false;
      error = errno;
    }
    saved.ok = written;
    if (!written) saved.error = std::strerror(error != 0 ? error : EIO);
  }
  if (!saved.ok) {
    // Nothing half-written is left: the name is removed while it is still the file made here.
    struct stat now;
    if (lstat(saved.path.c_str(), &now) == 0 && now.st_dev == made.st_dev &&
        now.st_ino == made.st_ino) {
      unlink(saved.path.c_str());
    }
  }
  return saved;
}

}  // namespace platform
