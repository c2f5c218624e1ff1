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
  std::string_view sound;  // "sound on", a note on the sound, or empty
  bool waiting_for_data = false;
  std::string_view hint;  // a word to the user about the host's own setting, or empty
};

// "Lumatrel - VOICE.VOC - 8000 samples/s (Ctrl+F11/F12)", then " - sound on" and
// " - waiting for data" and " - " the hint when they apply. Before the source is known, "Lumatrel"
// alone. Bytes of the name that are not printable UTF-8 show as U+FFFD.
std::string WindowTitle(const TitleFacts& facts);

}  // namespace platform
