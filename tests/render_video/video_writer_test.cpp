// The video writer's refusals: what a user sees when an encoder or the file is not to be had.
#include "platform/hosts/render/video_writer.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(VideoWriter, SaysWhichEncoderIsMissingAndWhatToUseInstead) {
  struct Case {
    ContainerChoice choice;
    const char* says;
  };
  const Case cases[] = {
      {{"mp4", "no-such-video", "aac", false, ".webm (VP9 and Opus)"},
       "this FFmpeg has no 'no-such-video' encoder; try .webm (VP9 and Opus)"},
      {{"matroska", "ffv1", "no-such-audio", true, ""},
       "this FFmpeg has no 'no-such-audio' encoder"},
  };
  for (const Case& c : cases) {
    VideoWriter writer;
    std::string why;
    EXPECT_FALSE(writer.Open("/dev/null", {c.choice, 2, 60, 8000}, &why));
    EXPECT_EQ(why, c.says);
  }
}

TEST(VideoWriter, AFileThatCannotBeCreatedIsNamed) {
  VideoWriter writer;
  std::string why;
  EXPECT_FALSE(
      writer.Open("/nonexistent/dir/a.mkv", {*ChooseContainer("a.mkv"), 1, 10, 8000}, &why));
  EXPECT_EQ(why, "cannot create /nonexistent/dir/a.mkv: No such file or directory");
}

}  // namespace
