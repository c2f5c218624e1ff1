// Proof that the drawing floor draws what the program draws: the same drawing operations in
// the same order, and the same screen afterwards, over the first passes of the recording.
#pragma once

#include <string>

namespace bench {

// Empty when the floor matches the program at the start settings over `passes` passes;
// otherwise what differs.
std::string FloorMismatch(long passes);

}  // namespace bench
