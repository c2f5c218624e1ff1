// The program's own top-level routines.
#pragma once

// The program entry: intro and prompt, the scope, the way back to text mode.
void LumatrelMain();
// Start values, intro, prompt, sample source binding, graphics, layout and status panel.
void SetupScreen();
// The acquisition loop: one pass per sample until the quit key.
void RunScope();
// A fresh run in the same process (the replay tool, tests): a sample file a cut-short run left
// open is closed, the scope state back to before its start values.
void ResetProgram();
