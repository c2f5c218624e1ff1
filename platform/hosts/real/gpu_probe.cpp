/*
 * Two checks on whether drawing through the GPU is worthwhile: one looks for device nodes without
 * loading OpenGL, the other judges the renderer string once there is one.
 */
#include "platform/hosts/real/gpu_probe.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool GpuDeviceVisible() {
  if (access("/dev/nvidia0", F_OK) == 0) return true;
  DIR* dri = opendir("/dev/dri");
  if (dri == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dri)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, 7) == "renderD" || name.substr(0, 4) == "card") found = true;
  }
  closedir(dri);
  return found;
}

bool SoftwareGlRenderer(std::string_view gl_renderer) {
  std::string name(gl_renderer);
  // Lower case lets one spelling match any; the unsigned char keeps bytes above 127 from reaching
  // tolower as negative values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Empty or only spaces counts as software.
  if (name.find_first_not_of(' ') == std::string::npos) return true;
  for (const char* soft :
       {"llvmpipe", "softpipe", "swrast", "software", "lavapipe", "swiftshader", "basic render"}) {
    if (name.find(soft) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
