// lumatrel in a web page: the program on the browser host; the web build's entry, as
// entry/desktop_main.cpp is the desktop's. Arguments (from the page's address): --pace N|full as
// the desktop's; for tests, --passes N ends the run after pass N as the replay tool does, --hold P
// holds at the start of pass P until the page lets go.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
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

// A whole number of passes, 0 or more; none for anything else.
std::optional<long> PassCount(const char* text) {
  if (*text < '0' || *text > '9') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

// The page passes only what its address held. A value that does not read is left out, and the
// page says so: the run goes on as without it.
Arguments ArgumentsFrom(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i] + 2;  // "--pace": "pace", as in the address
    const char* text = argv[i + 1];
    std::string complaint;
    if (name == "pace") {
      args.pace = platform::ParsePace(text);
      if (!args.pace) {
        complaint = "takes a number of samples per second (" +
                    std::to_string(platform::kLowestPace) + " to " +
                    std::to_string(platform::kHighestPace) + ") or 'full'";
      }
    } else if (const auto count = PassCount(text)) {
      if (name == "passes") args.script.max_passes = *count;
      if (name == "hold") args.script.holds.push_back(*count);
    } else {
      complaint = "takes a whole number of passes";
    }
    if (!complaint.empty()) {
      const std::string notice =
          name + "=" + text + ": " + name + " " + complaint + "; the page goes on without it.";
      lumatrel_page_notice(notice.c_str());
    }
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
  const platform::RunEnd end = platform::RunProgram(LumatrelMain);
  host.PresentIfChanged();
  const int code = end.code & 0xFF;
  lumatrel_page_ended(code, end.ended.c_str());
  return code;
}
