// Runs the whole program in-process on a headless host that the caller made (a subclass that
// watches or disturbs the run), from a fresh state, the way the replay tool runs its own host.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "app/scope_state.h"
#include "platform/console/crt.h"
#include "platform/console/text_screen.h"
#include "platform/files/dos_files.h"
#include "platform/files/dos_stats.h"
#include "platform/graph/graph.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/program_end.h"

namespace reliability {

struct RunEnd {
  std::string ended;  // quit, error, break, graphics (the program's own), passes, waiting
  int code = 0;       // the program's exit code; 0 when the host ended the run
};

// The keys that type `line` at the file-name prompt and end it with Enter.
inline std::vector<platform::ScriptedKey> TypedLine(const std::string& line) {
  std::vector<platform::ScriptedKey> keys;
  for (char c : line) {
    keys.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {static_cast<uint8_t>(c), 0}}});
  }
  keys.push_back({0, {platform::KeyEvent::Kind::kKeystroke, {13, 0x1C}}});
  return keys;
}

inline RunEnd RunOn(platform::HeadlessHost& host) {
  // A run cut short by its host leaves the sample file open.
  if (Scope.SampleFile.open && Scope.SampleFile.handle > 2)
    platform::DosClose(Scope.SampleFile.handle);
  Scope = ScopeState{};
  RandomSeed = 0;
  platform::ResetConsole();
  platform::ResetGraphics();
  platform::Text.Clear();
  platform::DosReadCalls = 0;

  platform::InstallHost(&host);
  RunEnd end;
  try {
    LumatrelMain();
  } catch (const platform::ProgramExit& exit) {
    end.code = exit.code;
    switch (exit.ending) {
      case platform::Ending::kNormal:
        end.ended = "quit";
        break;
      case platform::Ending::kRunError:
        end.ended = "error";
        break;
      case platform::Ending::kBreak:
        end.ended = "break";
        break;
      case platform::Ending::kGraphics:
        end.ended = "graphics";
        break;
    }
  } catch (const platform::HostStop& stop) {
    end.ended = stop.reason == platform::HostStop::Reason::kPasses ? "passes" : "waiting";
  }
  platform::InstallHost(nullptr);
  return end;
}

}  // namespace reliability
