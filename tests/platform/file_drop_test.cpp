#include "platform/hosts/strip/file_drop.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hosts/strip/picture_name.h"

namespace {

using Action = platform::FileDrop::Action;
using Is = platform::DroppedKind::Is;

TEST(FileDrop, Cases) {
  struct Case {
    const char* what;
    std::string path;
    bool at_prompt;
    Action action;
    std::string name;
    platform::DroppedKind kind = {};
    const char* note_holds = "";
  };
  const std::string long_name(127, 'a');
  const std::string longest(126, 'a');
  const Case cases[] = {
      {"at the prompt: typed", "/srv/sounds/a.voc", true, Action::kType, "/srv/sounds/a.voc"},
      {"while running: a fresh run", "/data/b.voc", false, Action::kFreshRun, "/data/b.voc"},
      {"inside the start folder: named from there", "/home/u/a.voc", true, Action::kType, "a.voc"},
      {"deeper inside it", "/home/u/x/y.bin", false, Action::kFreshRun, "x/y.bin"},
      {"a folder beside it is not inside", "/home/user2/a.voc", true, Action::kType,
       "/home/user2/a.voc"},
      {"126 bytes fit", "/" + longest.substr(1), true, Action::kType, "/" + longest.substr(1)},
      {"127 bytes do not", "/" + long_name.substr(1), true, Action::kRefuse, ""},
      {"a control character", "/tmp/a\nb", false, Action::kRefuse, "", {}, "control"},
      {"DEL, which would arrive as Backspace",
       "/tmp/a\x7F"
       "b",
       false,
       Action::kRefuse,
       "",
       {},
       "DEL"},
      {"a folder, running", "/data/music", false, Action::kRefuse, "", {Is::kFolder, ""}, "folder"},
      {"a folder, at the prompt",
       "/data/music",
       true,
       Action::kRefuse,
       "",
       {Is::kFolder, ""},
       "'/data/music'"},
      {"nothing by that name",
       "/home/u/%zz",
       false,
       Action::kRefuse,
       "",
       {Is::kMissing, ""},
       "no such file: '%zz'"},
      {"a file it cannot read",
       "/root/x",
       true,
       Action::kRefuse,
       "",
       {Is::kUnreadable, "Permission denied"},
       "Permission denied"},
      {"the name is looked at before the disk",
       "/tmp/a\x01",
       false,
       Action::kRefuse,
       "",
       {Is::kMissing, ""},
       "control"},
      {"UTF-8 is typed as bytes", "/tmp/\xC3\xA9.voc", true, Action::kType, "/tmp/\xC3\xA9.voc"},
      {"nothing", "", true, Action::kRefuse, ""},
  };
  for (const Case& c : cases) {
    const platform::FileDrop drop = platform::DropOf(c.path, c.kind, "/home/u", c.at_prompt);
    EXPECT_EQ(drop.action, c.action) << c.what;
    EXPECT_EQ(drop.name, c.name) << c.what;
    EXPECT_FALSE(drop.note.empty()) << c.what;
    EXPECT_NE(drop.note.find(c.note_holds), std::string::npos) << c.what << ": " << drop.note;
  }
  EXPECT_NE(platform::DropOf("/" + long_name.substr(1), {}, "", false).note.find("126"),
            std::string::npos);
}

TEST(FileDrop, PictureNames) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 20;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(platform::PictureName(t, 1), "lumatrel-20261220-090507.png");
  // The next tried when that one is taken (a save within the same second).
  EXPECT_EQ(platform::PictureName(t, 2), "lumatrel-20261220-090507-2.png");
}

}  // namespace
