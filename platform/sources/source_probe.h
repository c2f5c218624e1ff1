// What a stream source holds right now, asked of the operating system without reading it: the
// bytes waiting in a pipe, FIFO, socket or terminal line, and a pipe's capacity. Used by the
// file services at each refill and by a host that follows a live source's pace.
#pragma once

#include <cstdint>

namespace platform {

// The bytes a read of fd would get at once; -1 where the kind of file cannot tell (most
// character devices). 0 both while the source is empty and at its end.
int64_t SourcePending(int fd);
// Whether the writer of a pipe, FIFO or socket has gone (what it holds is all there will be).
bool SourceEnded(int fd);
// How many bytes a pipe or FIFO holds when full; -1 for anything else.
int64_t PipeCapacity(int fd);

}  // namespace platform
