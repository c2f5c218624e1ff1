/*
 * Builds window titles from sets of facts and compares each with the whole expected string, so the
 * order of the parts and the " - " between them are pinned as well. A helper fills in the common
 * facts, and rows that need a rarer flag set it in a lambda called on the spot. One loop then runs
 * the rows through WindowTitle.
 */
#include "platform/hosts/window_title.h"

#include <gtest/gtest.h>

namespace {

using platform::TitleFacts;
using platform::WindowTitle;

// Designated initializers must follow the order in which TitleFacts declares its members. Those
// not named here, such as live_rate or paused, keep their defaults.
TitleFacts Facts(std::string_view source, platform::Pace pace, std::string_view sound = "",
                 bool waiting = false, std::string_view hint = "") {
  return {.source_known = true,
          .source = source,
          .pace = pace,
          .sound = sound,
          .waiting_for_data = waiting,
          .hint = hint};
}

TEST(WindowTitle, Cases) {
  struct Case {
    const char* what;
    TitleFacts facts;
    const char* title;
  };
  // An empty source reads "standard input" once source_known is set, while default facts give the
  // program's name alone. Bad UTF-8 is replaced byte by byte: C0 AF ED A0 80 gives five U+FFFD (EF
  // BF BD each), and a lead byte C3 cut off at the end gives one.
  const Case cases[] = {
      {"before the samples", {}, "Lumatrel"},
      {"a file at its pace", Facts("VOICE.VOC", 8000),
       "Lumatrel - VOICE.VOC - 8000 samples/s (Ctrl+F11/F12)"},
      {"standard input at full speed", Facts("", platform::kFullPace),
       "Lumatrel - standard input - full speed (Ctrl+F11/F12)"},
      {"a silent pipe", Facts("/tmp/fifo", platform::kFullPace, "", true),
       "Lumatrel - /tmp/fifo - full speed (Ctrl+F11/F12) - waiting for data"},
      {"a silent pipe where Ctrl+C ends the wait",
       [] {
         TitleFacts f = Facts("", platform::kLivePace, "", true);
         f.break_ends_wait = true;
         return f;
       }(),
       "Lumatrel - standard input - live (Ctrl+F11/F12) - waiting for data - Ctrl+C ends"},
      {"following a live source",
       [] {
         TitleFacts f = Facts("", platform::kLivePace);
         f.live_rate = 8000;
         return f;
       }(),
       "Lumatrel - standard input - live, 8000 samples/s (Ctrl+F11/F12)"},
      {"a dump on the live rung",
       [] {
         TitleFacts f = Facts("", platform::kLivePace);
         f.live_rate = 8000;
         f.dump = true;
         return f;
       }(),
       "Lumatrel - standard input - live (a dump), 8000 samples/s (Ctrl+F11/F12)"},
      {"a hint last", Facts("a.voc", 500, "sound on", true, "set this"),
       "Lumatrel - a.voc - 500 samples/s (Ctrl+F11/F12) - sound on - waiting for data - set this"},
      {"the program's pause",
       [] {
         TitleFacts f = Facts("a.voc", 500, "sound on");
         f.paused = true;
         return f;
       }(),
       "Lumatrel - a.voc - 500 samples/s (Ctrl+F11/F12) - sound on - paused"},
      {"sound", Facts("a.voc", 500, "sound on"),
       "Lumatrel - a.voc - 500 samples/s (Ctrl+F11/F12) - sound on"},
      {"UTF-8 kept", Facts("\xC3\xA9t\xC3\xA9.voc", 1),
       "Lumatrel - \xC3\xA9t\xC3\xA9.voc - 1 sample/s (Ctrl+F11/F12)"},
      {"invalid bytes and controls replaced", Facts("a\xFF\x1b[2J\xC3", 1),
       "Lumatrel - a\xEF\xBF\xBD\xEF\xBF\xBD[2J\xEF\xBF\xBD - 1 sample/s (Ctrl+F11/F12)"},
      {"overlong and surrogate replaced", Facts("\xC0\xAF\xED\xA0\x80", 1),
       "Lumatrel - \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD - 1 "
       "sample/s (Ctrl+F11/F12)"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowTitle(c.facts), c.title) << c.what;
}

}  // namespace
