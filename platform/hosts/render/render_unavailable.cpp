// The render in a build made without FFmpeg's libraries: a clear line instead.
#include <cstdio>

#include "platform/hosts/render/render_run.h"

namespace platform {

int RenderProgram(const RenderSettings&, void (*)()) {
  std::fprintf(stderr,
               "lumatrel: this build cannot render videos: it was made without FFmpeg's "
               "libraries (libavcodec-dev, libavformat-dev, libswresample-dev)\n");
  return 1;
}

bool RenderAvailable() {
  return false;
}

}  // namespace platform
