// The signals whose default action ends the process, besides the four a host takes as a break
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and the real-time ones (SIGRTMIN..SIGRTMAX): each host
// ends on them as the signal would, after tidying up what it holds.
#pragma once

#include <csignal>

namespace platform {

inline constexpr int kEndingSignals[] = {
    SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,    SIGSEGV, SIGUSR1, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

}  // namespace platform
