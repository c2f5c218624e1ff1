/*
 * Saves pictures with SavePictureIn into a fresh temporary folder and checks what is left on disk:
 * names, bytes, links and leftovers. Every save is given the same second, so the names collide and
 * only the number in them can tell them apart. Forked children do the saving where saves must race
 * or where a limit must bind one process alone, and they report through their exit codes. Saved
 * files are compared byte for byte with a PNG that WriteIndexedPng makes from the same pixels.
 */
#include "platform/hosts/real/picture_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/strip/picture_name.h"
#include "platform/png/indexed_png.h"

namespace {

namespace fs = std::filesystem;

std::tm SomeSecond() {
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mday = 4;
  t.tm_hour = 21;
  return t;
}

// A picture of its own for each saver: a band of colour `n` across a black screen.
std::vector<uint8_t> PictureOf(int n) {
  std::vector<uint8_t> pixels(static_cast<size_t>(platform::kScreenWidth) *
                              platform::kScreenHeight);
  // Band n covers rows 10n to 10n + 9, so no two savers share a picture; n = 19 colours rows 190
  // to 199, which needs a screen of at least 200 rows.
  for (int y = 10 * n; y < 10 * n + 10; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) pixels[y * platform::kScreenWidth + x] = 15;
  }
  return pixels;
}

// A file that cannot be opened reads as an empty string.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The reference is removed again once read, so one path serves every call. Keep `where` outside
// the folder under test, where its .png would be counted as a saved picture.
std::string PngOf(int n, const fs::path& where) {
  const std::vector<uint8_t> pixels = PictureOf(n);
  EXPECT_TRUE(platform::WriteIndexedPng(where.string(), pixels.data(), platform::kScreenWidth,
                                        platform::kScreenHeight));
  std::string bytes = Bytes(where);
  fs::remove(where);
  return bytes;
}

class PictureSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char name[] = "/tmp/picture-save-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    folder_ = root_ / "pictures";
    fs::create_directory(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, folder_;
};

TEST_F(PictureSave, TwentySaversAtOnceEachGetAFileOfTheirOwn) {
  constexpr int kSavers = 20;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> savers;
  for (int n = 0; n < kSavers; ++n) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A read on the gate ends only when no process holds its write end; a child that kept its
      // own copy would wait for itself.
      close(gate[1]);
      const std::vector<uint8_t> pixels = PictureOf(n);
      char c;
      (void)!read(gate[0], &c, 1);  // all let go together, when the gate closes
      const platform::PictureSaved saved =
          platform::SavePictureIn(folder_.string(), SomeSecond(), pixels.data());
      // Each tells which picture it saved where, beside its file.
      std::ofstream(saved.path + ".saver") << n;
      _exit(saved.ok ? 0 : 1);
    }
    savers.push_back(pid);
  }
  // No byte is ever sent: closing the last write end gives each child end of file. This must come
  // before waitpid, or parent and children would wait for each other.
  close(gate[0]);
  close(gate[1]);
  for (pid_t pid : savers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saver failed";
  }
  std::set<int> seen;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    // Stays -1 if the .saver file is missing, which the check below catches.
    int n = -1;
    std::ifstream(entry.path().string() + ".saver") >> n;
    ASSERT_GE(n, 0) << entry.path() << " was saved by no one";
    EXPECT_TRUE(seen.insert(n).second) << "saver " << n << " named two files";
    EXPECT_EQ(Bytes(entry.path()), PngOf(n, root_ / "reference.png"))
        << entry.path() << " holds bytes other than saver " << n << "'s picture";
  }
  EXPECT_EQ(pictures, kSavers);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kSavers));
}

TEST_F(PictureSave, ALinkWithTheNextNameIsNeitherFollowedNorRemoved) {
  const fs::path outside = root_ / "outside.png";
  const fs::path first = folder_ / platform::PictureName(SomeSecond(), 1);
  fs::create_symlink(outside, first);  // pointing nowhere yet
  const std::vector<uint8_t> pixels = PictureOf(3);
  const platform::PictureSaved saved =
      platform::SavePictureIn(folder_.string(), SomeSecond(), pixels.data());
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(fs::path(saved.path), folder_ / platform::PictureName(SomeSecond(), 2));
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "the save went through the link";
  EXPECT_TRUE(fs::is_symlink(first));
  EXPECT_EQ(Bytes(saved.path), PngOf(3, root_ / "reference.png"));
}

TEST_F(PictureSave, AFailedSaveRemovesOnlyWhatItMade) {
  const fs::path first = folder_ / platform::PictureName(SomeSecond(), 1);
  fs::create_symlink(root_ / "outside.png", first);
  // The write fails part way: files may grow to 100 bytes (a PNG of the picture is bigger).
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Going over the limit raises SIGXFSZ, which by default kills the process; ignored, the write
    // fails with an error the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<uint8_t> pixels = PictureOf(3);
    const platform::PictureSaved saved =
        platform::SavePictureIn(folder_.string(), SomeSecond(), pixels.data());
    const bool told = saved.error.find("too large") != std::string::npos;
    _exit(!saved.ok && told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the save did not fail, or did not say why";
  EXPECT_TRUE(fs::is_symlink(first)) << "the link was removed";
  // symlink_status does not follow links, so even a dangling link under this name would count as a
  // leftover.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / platform::PictureName(SomeSecond(), 2))))
      << "the half-written file was left";
}

TEST_F(PictureSave, AFolderThatCannotBeWrittenIsNamed) {
  const std::vector<uint8_t> pixels = PictureOf(1);
  const platform::PictureSaved saved =
      platform::SavePictureIn((root_ / "nowhere").string(), SomeSecond(), pixels.data());
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.error.find("No such file"), std::string::npos) << saved.error;
}

}  // namespace
