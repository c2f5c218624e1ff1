// Whether the window may present through the GPU: a GPU device this process could use, and an
// OpenGL renderer that is hardware, judged by its GL_RENDERER string (SDL calls every OpenGL
// renderer "opengl", a CPU rasteriser included).
#pragma once

#include <string_view>

namespace platform {

// A direct-rendering or NVIDIA device node exists. Without one no hardware OpenGL can be had
// here, so the window does not even load OpenGL to ask (that alone costs tens of MB and ms).
bool GpuDeviceVisible();

// llvmpipe, softpipe, swrast and the other CPU rasterisers, or a string that says nothing.
bool SoftwareGlRenderer(std::string_view gl_renderer);

}  // namespace platform
