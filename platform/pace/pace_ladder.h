// The pace: how many passes of the acquisition loop a host runs per second, one pass per
// sample. A ladder of paces for the host's slower/faster keys, the text a host shows for a
// pace, and the reading of a pace given by the user. Plain arithmetic, shared by every host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Passes per second; kFullPace is no limit (the loop runs as fast as it can).
using Pace = int64_t;
inline constexpr Pace kFullPace = 0;
// Not a number of passes: the host follows the rate a live source's data arrive at
// (live_pace.h).
inline constexpr Pace kLivePace = -1;
// A regular file starts here: an 8 kHz recording plays in its own time at the fastest speed.
inline constexpr Pace kFilePace = 8000;
// What --pace takes besides "full".
inline constexpr Pace kLowestPace = 1;
inline constexpr Pace kHighestPace = 100'000'000;

// The rung below `pace` (full: the top rung); the lowest rung stays where it is. A pace between
// rungs goes to the rung below it.
Pace SlowerPace(Pace pace);
// The rung above `pace`; above the top rung is full, which stays. A pace between rungs goes to
// the rung above it.
Pace FasterPace(Pace pace);
// The lowest and the highest rung.
Pace BottomRung();
Pace TopRung();

// "full" or a whole number kLowestPace..kHighestPace; nothing for anything else.
std::optional<Pace> ParsePace(std::string_view text);
// "8000 samples/s" ("1 sample/s"), "full speed", or "live".
std::string PaceText(Pace pace);

}  // namespace platform
