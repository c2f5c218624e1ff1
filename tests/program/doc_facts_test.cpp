// The facts the README and the man page repeat, held to the code that makes them: the titles'
// words, the sound's notes and lead, the pace's ladder, the render's sound.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/hosts/real/sound_words.h"
#include "platform/hosts/render/video_writer.h"
#include "platform/hosts/window_title.h"
#include "platform/pace/pace_ladder.h"
#include "tests/program/doc_text.h"

namespace {

using doc_text::Between;
using doc_text::SourceFile;
using doc_text::Words;

struct Doc {
  const char* name;
  std::string pace, sound, render;  // the sections, as words
};

std::vector<Doc> Docs() {
  const std::string readme = SourceFile("README.md");
  const std::string man = SourceFile("docs/lumatrel.1");
  return {
      {"README", Words(Between(readme, "\n## The pace", "\n## ")),
       Words(Between(readme, "\n## Sound", "\n## ")),
       Words(Between(readme, "\n## Rendering a video", "\n## "))},
      {"the man page", Words(Between(man, "\n.SH PACE", "\n.SH ")),
       Words(Between(man, "\n.SH SOUND", "\n.SH ")), Words(Between(man, "\n.SH RENDER", "\n.SH "))},
  };
}

std::string Title(std::string_view source, platform::Pace pace) {
  platform::TitleFacts facts;
  facts.source_known = true;
  facts.source = source;
  facts.pace = pace;
  facts.live_rate = 8000;
  return platform::WindowTitle(facts);
}

TEST(DocFacts, TheTitlesQuotedAreTheTitlesShown) {
  const std::string file = Title("VOICE.VOC", platform::kFilePace);
  const std::string live = Title("", platform::kLivePace);
  platform::TitleFacts waiting;
  waiting.source_known = true;
  waiting.source = "VOICE.VOC";
  waiting.pace = platform::kFilePace;
  waiting.waiting_for_data = true;
  waiting.break_ends_wait = true;
  const std::string wait = platform::WindowTitle(waiting).substr(file.size() + 3);
  for (const Doc& doc : Docs()) {
    for (const std::string& title : {file, live, wait}) {
      EXPECT_NE(doc.pace.find(title), std::string::npos) << doc.name << " lacks '" << title << "'";
    }
  }
}

// N in "WORD ... about N ms" within one sentence, or -1. (Plain searches: GCC 12's optimizer
// warns inside std::regex under the sanitizers' build.)
int MsAfter(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = text.find('.', at);
    for (size_t about = text.find(" about ", at); about < end;
         about = text.find(" about ", about + 1)) {
      size_t digits = about + 7, past = digits;
      while (past < text.size() && std::isdigit(static_cast<unsigned char>(text[past]))) ++past;
      if (past > digits && text.compare(past, 3, " ms") == 0) {
        return std::stoi(text.substr(digits, past - digits));
      }
    }
  }
  return -1;
}

TEST(DocFacts, TheSoundsNotesAndLeadAreTheProgramsOwn) {
  for (const Doc& doc : Docs()) {
    for (std::string_view note :
         {platform::kSoundOnNote, platform::kNoSoundDeviceNote, platform::kSoundNotAnsweringNote,
          platform::kSoundLookingNote, platform::kSoundLostNote}) {
      EXPECT_NE(doc.sound.find(note), std::string::npos) << doc.name << " lacks '" << note << "'";
    }
    const int apart = MsAfter(doc.sound, "within");
    ASSERT_GE(apart, 0) << doc.name << " gives no figure for the picture against the sound";
    EXPECT_EQ(apart, platform::kPictureAndSoundWithinMs) << doc.name;
  }
}

TEST(DocFacts, ThePacesLadderIsTheProgramsOwn) {
  std::string ladder;
  platform::Pace pace = platform::BottomRung();
  for (int i = 0; i < 5; ++i, pace = platform::FasterPace(pace)) {
    ladder += std::to_string(pace) + ", ";
  }
  ladder += "... " + std::to_string(platform::TopRung()) + " samples/s";
  for (const Doc& doc : Docs()) {
    EXPECT_NE(doc.pace.find(ladder), std::string::npos) << doc.name << " lacks '" << ladder << "'";
  }
}

TEST(DocFacts, TheRendersSoundIsTheProgramsOwn) {
  const std::string lossy = std::to_string(platform::kLossyRate / 1000) + " kHz";
  const std::string bits = std::to_string(platform::kLossyBitRate / 1000) + " kb/s";
  const std::string flac = std::to_string(platform::kHighestFlacRate);
  for (const Doc& doc : Docs()) {
    for (const std::string& fact : {lossy, bits, flac}) {
      EXPECT_NE(doc.render.find(fact), std::string::npos) << doc.name << " lacks '" << fact << "'";
    }
  }
}

}  // namespace
