// lumatrel: the scope on the controlling terminal and an SDL2 window.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "platform/hosts/real/real_host.h"
#include "platform/program_end.h"
#include "platform/standard_descriptors.h"

int main() {
  platform::OpenClosedStandardDescriptors();
  platform::RealHost host;
  if (!host.Start()) {
    // Keys come only from a terminal; without one the program would wait for ever.
    std::fprintf(stderr, "lumatrel: no controlling terminal (%s); run it from a terminal\n",
                 std::strerror(errno));
    return 1;
  }
  platform::InstallHost(&host);
  int code = platform::RunProgram(LumatrelMain);
  host.Shutdown();
  return code & 0xFF;
}
