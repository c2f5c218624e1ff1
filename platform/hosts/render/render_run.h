// `lumatrel --render`: the program on the render host, its frames and sound into a video file.
#pragma once

#include "platform/hosts/render/render_settings.h"

namespace platform {

// Runs `entry` (the program) once as the settings say and returns the exit status: the
// program's own exit code when it ended itself, 0 when the render reached its end, 255 when
// a break stopped it (render_endings.h: the file then holds what was rendered and plays), 1 when
// the video could not be written, 64 for a key script that cannot be read as one or a terminal
// as the source.
int RenderProgram(const RenderSettings& settings, void (*entry)());

// Whether this build can render (FFmpeg's libraries were there when it was built).
bool RenderAvailable();

}  // namespace platform
