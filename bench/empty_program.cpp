// The floor of a desktop program's start: an empty program linked to SDL2, libtermkey, libpng and
// X11, as lumatrel is at its start. It calls one function of each (none does any work), so that
// none is left out of the link, writes a prompt and waits for a line: bench/real_host_bench.py
// measures its start and its memory at the prompt beside lumatrel's.
#include <SDL.h>
#include <X11/Xlib.h>
#include <png.h>
#include <termkey.h>
#include <unistd.h>

#include <cstring>

int main() {
  const bool linked = SDL_WasInit(0) == 0 && XInitThreads() != 0 &&
                      png_access_version_number() > 0 &&
                      termkey_new_abstract("xterm", 0) != nullptr;
  const char* prompt = linked ? "EMPTY PROGRAM>" : "EMPTY PROGRAM, NOT LINKED>";
  if (::write(1, prompt, std::strlen(prompt)) < 0) return 1;
  char line[64];
  return ::read(0, line, sizeof line) < 0 ? 1 : 0;
}
