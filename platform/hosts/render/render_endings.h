// How a render ends on a signal: either the video whole under OUT's name, or nothing. A break
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT: Ctrl+C, Ctrl+\, a closed terminal) is noted and the render
// stops at the next frame, the file finished as it stands; every other signal whose default
// would end the process (SIGUSR1, a crash, SIGPIPE, ...) removes the unfinished file first and
// then ends the process as the signal would. SIGKILL cannot be caught: it leaves the file beside
// OUT, under its own name.
#pragma once

#include <csignal>

namespace platform {

void CatchRenderEndings();
// Set once a break came.
const volatile std::sig_atomic_t* RenderBreak();
// A descriptor that becomes readable on a break, for a wait on input to end with it.
int RenderBreakFd();
// The unfinished file the signals remove (its name copied); nullptr once it has OUT's name.
void SetUnfinishedFile(const char* path);

}  // namespace platform
