// lumatrel-render: `lumatrel --render`, started by lumatrel with its own arguments. The one program
// that links FFmpeg's libraries (through the render host's video writer).
#include <cstdio>
#include <variant>

#include "app/program.h"
#include "entry/closing_line.h"
#include "entry/command_line.h"
#include "entry/listening.h"
#include "platform/hosts/render/render_run.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
  platform::OpenClosedStandardDescriptors();
  const std::variant<CommandLine, int> parsed = ParseOrComplain(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const CommandLine& options = *std::get_if<CommandLine>(&parsed);
  if (!options.render) {
    std::fprintf(stderr, "lumatrel-render: started by 'lumatrel --render OUT FILE'; run that\n");
    return kUsageExitCode;
  }
  // --listen: standard input is the sound server's source, rendered as it comes.
  std::unique_ptr<platform::SoundCapture> capture;
  if (auto line = StartListening(options, &capture)) {
    std::fprintf(stderr, "%s\n", line->c_str());
    return 1;
  }
  return ClosingLine(platform::RenderProgram(*options.render, LumatrelMain));
}
