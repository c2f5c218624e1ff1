// Graphics services (declared for the program in platform/platform.h): no driver or font file is
// read, the driver directory is kept only as the value passed. What hosts and tools need besides:
#pragma once

#include "platform/platform.h"

namespace platform {

bool GraphicsOn();
bool GraphicsEverStarted();  // since the last reset
void ResetGraphics();        // a fresh run: graphics off, defaults, screen black

}  // namespace platform
