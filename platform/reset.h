// A fresh run of the program in the same process (the replay tool, tests): every service back to
// how it starts. Each service resets its own globals beside them; this calls them all.
#pragma once

namespace platform {

void ResetPlatform();

}  // namespace platform
