/*
 * Steps a pace along a fixed table of rungs and converts paces from and to text. The steps compare
 * values and keep no position, so a pace between rungs works too. Full speed is stored as 0, so
 * both steps handle it before they compare.
 */
#include "platform/pace/pace_ladder.h"

#include <charconv>
#include <iterator>

namespace platform {

namespace {

// Doubling from 500: every step at most 2x, the file pace on it, a million passed at the top.
constexpr Pace kRungs[] = {500,   1000,  2000,   4000,   8000,   16000,
                           32000, 64000, 128000, 256000, 512000, 1024000};

constexpr bool Ascending() {
  for (size_t i = 1; i < std::size(kRungs); ++i) {
    if (kRungs[i] <= kRungs[i - 1] || kRungs[i] > 2 * kRungs[i - 1]) return false;
  }
  return true;
}
static_assert(Ascending(), "rungs rise by at most 2x");

}  // namespace

Pace BottomRung() {
  return kRungs[0];
}

Pace TopRung() {
  return kRungs[std::size(kRungs) - 1];
}

Pace SlowerPace(Pace pace) {
  if (pace == kFullPace) return TopRung();
  // From the top down, the first rung below wins: 9000 gives 8000, 8000 gives 4000, and 500 finds
  // none.
  for (size_t i = std::size(kRungs); i-- > 0;) {
    if (kRungs[i] < pace) return kRungs[i];
  }
  return BottomRung();
}

Pace FasterPace(Pace pace) {
  if (pace == kFullPace) return kFullPace;
  for (Pace rung : kRungs) {
    if (rung > pace) return rung;
  }
  return kFullPace;
}

std::optional<Pace> ParsePace(std::string_view text) {
  if (text == "full") return kFullPace;
  // from_chars would accept a minus sign, so a leading digit is required.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  Pace value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses overflow and leftovers, such as the x in 8000x.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kLowestPace || value > kHighestPace) return std::nullopt;
  return value;
}

std::string PaceText(Pace pace) {
  if (pace == kFullPace) return "full speed";
  if (pace == kLivePace) return "live";
  return std::to_string(pace) + (pace == 1 ? " sample/s" : " samples/s");
}

}  // namespace platform
