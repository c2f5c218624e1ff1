// What the status strip under the picture says: the samples' source, where the program is in
// it, the pace, the sound, what the input is doing, and the host's keys (or a note of the
// host's, for a while). Plain text from plain facts, shared by the desktop and the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pace/pace_ladder.h"

namespace platform {

struct StripFacts {
  bool source_known = false;  // the samples' first read has come
  std::string_view name;      // the name the file was opened by; empty: standard input
  bool regular = false;       // a regular file: it has a size, and seeking is offered
  int64_t position = 0;       // regular file: the bytes the program has taken
  int64_t size = 0;           // regular file: its size in bytes
  int64_t elapsed_ms = 0;     // a stream: the time since its first read
  Pace pace = kFullPace;
  bool live = false;       // the pace follows the data's arrival
  std::string_view sound;  // "sound on", a note on the sound, or empty
  bool ended = false;      // the last read brought nothing
  bool waiting = false;    // a read waits for data
  bool paused = false;     // the program waits for a key (its pause)
  std::string_view note;   // a note of the host's (a saved picture, a refused drop), or empty
};

struct StripText {
  std::string name;           // the source ("standard input" for the empty name)
  std::string position;       // "0:03.2 / 0:11.4"; for a stream the time since its start
  std::optional<double> bar;  // a regular file: how far in, 0..1
  std::string pace;           // "8000 samples/s", "live", "full speed"
  std::string sound;
  std::string state;  // "paused, a key goes on", "end of data", "waiting for data" or empty
  std::string hint;   // the host keys, or the note in their place
  bool operator==(const StripText&) const = default;
};

inline constexpr std::string_view kStripHint =
    "F11 full screen  Ctrl+F11/F12 pace  F12 sound  Shift+F12 save picture";

// Tenths of a second as "M:SS.T" ("H:MM:SS.T" from an hour on).
std::string ClockText(int64_t tenths);
// The position at a pace: bytes as time at that many samples a second, or as bytes at full
// speed (which has no time of its own).
std::string PositionText(const StripFacts& facts);

StripText StripTextOf(const StripFacts& facts);

// The strip as one line of text (the page's strip): its parts apart by two blanks, the bar as
// the percentage of the file, the page's note in the hint's place (the page lists its keys).
std::string StripLine(const StripText& text);

}  // namespace platform
