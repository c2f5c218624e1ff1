// lumatrel on the desktop: the scope on the controlling terminal and an SDL2 window; the desktop's
// entry, as entry/page_main.cpp is the page's. Both run the program by platform::RunProgram.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <variant>

#include "app/program.h"
#include "entry/closing_line.h"
#include "entry/command_line.h"
#include "entry/listening.h"
#include "entry/render_companion.h"
#include "entry/report_hold.h"
#include "platform/hosts/real/real_host.h"
#include "platform/program_end.h"
#include "platform/reset.h"
#include "platform/standard_descriptors.h"

namespace {

// --help and --version: standard output only, the terminal untouched.
int Print(const std::string& text, const char* what) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "lumatrel: cannot write the %s: %s\n", what, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::OpenClosedStandardDescriptors();
  const std::variant<CommandLine, int> parsed = ParseOrComplain(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) {
    if (*status == kUsageExitCode && HoldReportGiven(argc, argv)) HoldReportUntilKey();
    return *status;
  }
  const CommandLine& options = *std::get_if<CommandLine>(&parsed);
  if (options.request == CommandLine::Request::kHelp) return Print(HelpText(), "help");
  if (options.request == CommandLine::Request::kVersion) return Print(VersionText(), "version");
  // A render runs the program on a host of its own, with no terminal and no window, in the
  // companion program that links the video libraries.
  if (options.render) return RunRenderCompanion(argv);

  // --listen: standard input is the sound server's source from now on.
  std::unique_ptr<platform::SoundCapture> capture;
  if (auto line = StartListening(options, &capture)) {
    std::fprintf(stderr, "%s\n", line->c_str());
    return 1;
  }

  // On the heap: the host holds the text view and the window's buffers, far more than a small
  // stack limit (ulimit -s 256) leaves for main's frame.
  auto owned = std::make_unique<platform::RealHost>();
  platform::RealHost& host = *owned;
  // A source listened to is followed at its own pace; --pace is the rate it is recorded at.
  host.SetStartingPace(capture ? std::nullopt : options.pace);
  host.SetSound(options.sound);
  if (capture) host.ListenTo(capture.get());
  if (!host.Start()) {
    // Keys come only from a terminal; without one the program would wait for ever.
    std::fprintf(stderr, "lumatrel: no controlling terminal (%s); run it from a terminal\n",
                 std::strerror(errno));
    return 1;
  }
  // The name is typed at the prompt for the user: the intro and the prompt come as always.
  if (options.file) host.TypeAhead(*options.file);
  platform::InstallHost(&host);
  int code = 0;
  for (;;) {
    try {
      code = platform::RunProgram(LumatrelMain).code;
      break;
    } catch (const platform::FreshRun& run) {
      // A file dropped on the window while the program ran: it starts again on that file.
      ResetProgram();
      platform::ResetPlatform();
      host.BeginFreshRun(run.name);
    }
  }
  host.Shutdown();
  const int status = ClosingLine(code);
  if (options.hold_report && HoldsReport(status)) HoldReportUntilKey();
  return status;
}
