// What a host shows of itself in its window's title: the program, the sample source, the pace
// with the keys that change it, and what the host is doing meanwhile. Never on the program's
// own screens.
#pragma once

#include <string>
#include <string_view>

#include "platform/pace/pace_ladder.h"

namespace platform {

struct TitleFacts {
  bool source_known = false;  // the samples' first read has come
  std::string_view source;    // the name the file was opened by; empty: standard input
  Pace pace = kFullPace;
  Pace live_rate = 0;      // with kLivePace: the rate followed (0: not known yet)
  bool dump = false;       // with kLivePace: the source is a dump, played at live_rate
  std::string_view sound;  // "sound on", a note on the sound, or empty
  bool waiting_for_data = false;
  bool paused = false;           // the program waits for a key (its pause)
  bool break_ends_wait = false;  // a wait for data says that Ctrl+C ends the program
  std::string_view hint;         // a word to the user about the host's own setting, or empty
};

// "Lumatrel - VOICE.VOC - 8000 samples/s (Ctrl+F11/F12)", then " - sound on",
// " - waiting for data" (" - Ctrl+C ends" after it) and " - " the hint when they apply. Following
// a live source the pace reads "live, 8000 samples/s", "live (a dump), 8000 samples/s", or "live"
// before its rate is known. Before the source is known, "Lumatrel" alone. Bytes of the name that
// are not printable UTF-8 show as U+FFFD.
std::string WindowTitle(const TitleFacts& facts);

}  // namespace platform
