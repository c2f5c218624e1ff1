#include "app/program.h"
#include "platform/platform.h"

void LumatrelMain() {
  ClrScr();
  SetupScreen();
  RunScope();
  CloseGraph();
  platform::ProgramEnd(0);
}
