#include "entry/listening.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

std::optional<std::string> StartListening(const CommandLine& options,
                                          std::unique_ptr<platform::SoundCapture>* capture) {
  if (!options.listen) return std::nullopt;
  platform::SoundCapture::PrepareEnvironment();
  *capture = std::make_unique<platform::SoundCapture>();
  std::string why;
  const int rate = static_cast<int>(options.pace.value_or(platform::kFilePace));
  const int fd = (*capture)->Start(platform::ChooseListenSource(*options.listen), rate, &why);
  if (fd < 0) return "lumatrel: " + why;
  // Standard input is the recording; the file services read it as any stream.
  if (dup2(fd, 0) < 0) {
    const std::string line = std::string("lumatrel: cannot listen: ") + std::strerror(errno);
    close(fd);
    return line;
  }
  close(fd);
  return std::nullopt;
}
