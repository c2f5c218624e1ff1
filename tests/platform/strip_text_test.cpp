/*
 * Feeds hand-made facts about a sample source through StripTextOf and compares the resulting
 * fields with exact strings. Two builders supply the usual facts, one for a regular file and one
 * for a stream, and tests set further flags on the result where they need them. The last test
 * passes the finished texts on to StripLine to check how they join into one line.
 */
#include "platform/hosts/strip/strip_text.h"

#include <gtest/gtest.h>

namespace {

using platform::StripFacts;
using platform::StripTextOf;

// Position and size are byte counts, and at a numeric pace one byte lasts one sample: 25600 at
// 8000 a second is 3.2 s.
StripFacts File(int64_t position, int64_t size, platform::Pace pace) {
  StripFacts f;
  f.source_known = true;
  f.name = "VOICE.VOC";
  f.regular = true;
  f.position = position;
  f.size = size;
  f.pace = pace;
  return f;
}

// Sets no name, position or size, so the expected texts rest on the elapsed time and the defaults.
StripFacts Stream(int64_t elapsed_ms) {
  StripFacts f;
  f.source_known = true;
  f.elapsed_ms = elapsed_ms;
  f.pace = platform::kFullPace;
  return f;
}

TEST(StripText, ClockText) {
  // The argument counts tenths of a second: 35999 is 3599.9 s and still shows minutes, while 36000
  // is a full hour and adds the hours field. A negative count shows as zero.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0:00.0"},        {32, "0:03.2"},  {114, "0:11.4"},
      {599, "0:59.9"},      {600, "1:00.0"}, {35999, "59:59.9"},
      {36000, "1:00:00.0"}, {-5, "0:00.0"},  {360000, "10:00:00.0"},
  };
  for (const auto& [tenths, text] : cases) EXPECT_EQ(platform::ClockText(tenths), text) << tenths;
}

TEST(StripText, Position) {
  struct Case {
    const char* what;
    StripFacts facts;
    const char* position;
  };
  const Case cases[] = {
      {"a file at 8000", File(25600, 91200, 8000), "0:03.2 / 0:11.4"},
      {"the tenth is dropped, not rounded", File(7999, 8000, 8000), "0:00.9 / 0:01.0"},
      {"a slow pace", File(100, 200, 10), "0:10.0 / 0:20.0"},
      {"full speed counts bytes", File(4096, 91234, platform::kFullPace), "4096 / 91234 bytes"},
      {"so does a live pace", File(4096, 91234, platform::kLivePace), "4096 / 91234 bytes"},
      {"an empty file", File(0, 0, 8000), "0:00.0 / 0:00.0"},
      {"a stream: the time since its start", Stream(3250), "0:03.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripTextOf(c.facts).position, c.position) << c.what;
}

TEST(StripText, Bar) {
  struct Case {
    const char* what;
    StripFacts facts;
    std::optional<double> bar;
  };
  // The ratio is clamped, so 2000 of 1000 gives 1.0, and 0 of 0 counts as full. Comparing doubles
  // with EXPECT_EQ works here because 0.5, 0.0 and 1.0 are exact in binary.
  const Case cases[] = {
      {"half way", File(500, 1000, 8000), 0.5},
      {"at the start", File(0, 1000, 8000), 0.0},
      {"past a file that shrank", File(2000, 1000, 8000), 1.0},
      {"an empty file is all read", File(0, 0, 8000), 1.0},
      {"a stream has none", Stream(0), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StripTextOf(c.facts).bar, c.bar) << c.what;
}

TEST(StripText, PaceSoundStateAndHint) {
  StripFacts f = File(0, 100, 8000);
  auto text = StripTextOf(f);
  EXPECT_EQ(text.name, "VOICE.VOC");
  EXPECT_EQ(text.pace, "8000 samples/s");
  EXPECT_EQ(text.sound, "");
  EXPECT_EQ(text.state, "");
  EXPECT_EQ(text.hint, "F11 full screen  Ctrl+F11/F12 pace  F12 sound  Shift+F12 save picture");

  struct Case {
    const char* what;
    StripFacts facts;
    const char* pace;
    const char* state;
  };
  StripFacts ended = File(100, 100, 8000);
  ended.ended = true;
  StripFacts waiting = Stream(0);
  waiting.waiting = true;
  waiting.ended = true;
  StripFacts live = Stream(0);
  live.live = true;
  // Copied after `ended` was set, so both flags are on and the row shows which one wins.
  StripFacts paused_at_end = ended;
  paused_at_end.paused = true;
  const Case cases[] = {
      {"full speed", Stream(0), "full speed", ""},
      {"live", live, "live", ""},
      {"the end of the data", ended, "8000 samples/s", "end of data"},
      {"a wait outranks an end seen before it", waiting, "full speed", "waiting for data"},
      {"the pause outranks the end: the picture stands still for it", paused_at_end,
       "8000 samples/s", "paused, a key goes on"},
  };
  for (const Case& c : cases) {
    text = StripTextOf(c.facts);
    EXPECT_EQ(text.pace, c.pace) << c.what;
    EXPECT_EQ(text.state, c.state) << c.what;
  }

  // A note replaces the key hint checked above; it is not appended to it.
  f.sound = "sound on";
  f.note = "picture saved: /home/u/lumatrel-20261220-120000.png";
  text = StripTextOf(f);
  EXPECT_EQ(text.sound, "sound on");
  EXPECT_EQ(text.hint, "picture saved: /home/u/lumatrel-20261220-120000.png");
}

TEST(StripText, Names) {
  StripFacts f = Stream(0);
  EXPECT_EQ(StripTextOf(f).name, "standard input");
  // Escape (0x1b) and delete (0x7F) each become one '?', while the printable "[2J" between them
  // stays.
  f.name = "a\x1b[2J\x7F.voc";
  EXPECT_EQ(StripTextOf(f).name, "a?[2J?.voc");
  // Before the first read there is nothing to say but the keys.
  const auto before = StripTextOf(StripFacts{});
  EXPECT_EQ(before.name, "");
  EXPECT_EQ(before.position, "");
  EXPECT_FALSE(before.bar);
  EXPECT_EQ(before.pace, "");
  EXPECT_EQ(before.hint, std::string(platform::kStripHint));
}

}  // namespace

namespace {

// Parts are joined by two spaces and empty ones leave no gap. The bar turns into a percentage
// after the position, 45600 of 91200 being 50%; a stream has no bar and so no percentage.
TEST(StripText, OneLineForThePage) {
  StripFacts f = File(45600, 91200, 8000);
  f.sound = "sound on";
  EXPECT_EQ(platform::StripLine(StripTextOf(f)),
            "VOICE.VOC  0:05.7 / 0:11.4 (50%)  8000 samples/s  sound on");
  f.ended = true;
  f.note = "picture saved";
  EXPECT_EQ(
      platform::StripLine(StripTextOf(f)),
      "VOICE.VOC  0:05.7 / 0:11.4 (50%)  8000 samples/s  sound on  end of data  picture saved");
  EXPECT_EQ(platform::StripLine(StripTextOf(Stream(1000))), "standard input  0:01.0  full speed");
  // The hint field still holds the keys here, yet the line is empty: StripLine leaves out the
  // standing hint, although it does show a note.
  EXPECT_EQ(platform::StripLine(StripTextOf(StripFacts{})), "");
}

}  // namespace
