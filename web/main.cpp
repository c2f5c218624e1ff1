// lumatrel in a web page: the program on the browser host; the web build's entry, as
// app/main.cpp is the desktop's. Arguments (from the page's address): --pace N|full as the
// desktop's; for tests, --passes N ends the run after pass N as the replay tool does, --hold P
// holds at the start of pass P until the page lets go.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "app/program.h"
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/page.h"
#include "platform/pace/pace_ladder.h"
#include "platform/program_end.h"

namespace {

struct Arguments {
  platform::BrowserScript script;
  std::optional<platform::Pace> pace;
};

// The page passes only what its address held; a value that does not read is left out.
Arguments ArgumentsFrom(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--passes") == 0) args.script.max_passes = value;
    if (std::strcmp(argv[i], "--hold") == 0) args.script.holds.push_back(value);
    if (std::strcmp(argv[i], "--pace") == 0) args.pace = platform::ParsePace(argv[i + 1]);
  }
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args = ArgumentsFrom(argc, argv);
  platform::BrowserHost host(std::move(args.script));
  host.SetStartingPace(args.pace);
  platform::PageHost = &host;
  platform::InstallHost(&host);
  int code = 0;
  const char* ending = "quit";
  try {
    LumatrelMain();
  } catch (const platform::ProgramExit& end) {
    code = end.code & 0xFF;
    ending = platform::EndingName(end.ending);
  } catch (const platform::BrowserStop&) {
    ending = "passes";
  }
  host.PresentIfChanged();
  lumatrel_page_ended(code, ending);
  return code;
}
