// The SDL window on a real X display: size, picture, keys, full screen and closing. Pixels are
// checked in screenshots of the X root window, so they are what the display really shows.
#include "platform/hosts/real/sdl_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/realhost/x11_cover.h"
#include "tests/realhost/x11_window_id.h"

namespace platform {
namespace {

std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The X id of the window, when the X server lists it among this process's windows titled
// Lumatrel; else empty. The id comes from SDL: a window of an earlier test can still be listed
// for a moment, its connection closed but not yet seen to by the server.
std::string XWindowId(SDL_Window* window) {
  const std::string want = std::to_string(X11WindowOf(window));
  std::istringstream ids(
      Run("xdotool search --all --pid " + std::to_string(getpid()) + " --name '^Lumatrel$'"));
  for (std::string id; ids >> id;) {
    if (id == want) return id;
  }
  return "";
}

// Where the X server has the window, in root coordinates.
Rect XGeometry(const std::string& id) {
  std::istringstream lines(Run("xdotool getwindowgeometry --shell " + id));
  Rect r;
  std::string line;
  while (std::getline(lines, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") r.x = value;
    if (key == "Y") r.y = value;
    if (key == "WIDTH") r.w = value;
    if (key == "HEIGHT") r.h = value;
  }
  return r;
}

Rect RootSize() {
  std::istringstream in(Run("xdotool getdisplaygeometry"));
  Rect r;
  in >> r.w >> r.h;
  return r;
}

struct Shot {
  int w = 0;
  int h = 0;
  std::string rgb;
  uint32_t At(int x, int y) const {
    const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (y * w + x) * 3;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

std::optional<Shot> Screenshot() {
  Shot shot;
  const Rect root = RootSize();
  shot.w = root.w;
  shot.h = root.h;
  shot.rgb = Run("import -window root -depth 8 rgb:-");
  if (shot.w <= 0 || shot.rgb.size() != static_cast<size_t>(shot.w) * shot.h * 3) return {};
  return shot;
}

int LargestScaleWithin(int w, int h) {
  int scale = 1;
  while (kScreenWidth * (scale + 1) <= w && kScreenHeight * (scale + 1) <= h) ++scale;
  return scale;
}

// Bars of every colour over a one-pixel frame, and below them a pattern in which every pixel
// differs from each of its neighbours, so a block one pixel off is seen.
Framebuffer TestPattern() {
  Framebuffer fb;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      uint8_t c = y < kScreenHeight / 2 ? static_cast<uint8_t>(x / (kScreenWidth / 16))
                                        : static_cast<uint8_t>((x * 7 + y * 3) % 16);
      if (x == 0 || y == 0 || x == kScreenWidth - 1 || y == kScreenHeight - 1) c = 15;
      fb.Row(y)[x] = c;
    }
  }
  fb.MarkAll();
  return fb;
}

// Where the picture lies in a window of w x h: the largest whole scale that fits, or, in a window
// smaller than 640x480, scaled down whole to the largest size of the same shape that fits.
// Centred either way.
struct Placement {
  int left, top, w, h;
};
Placement PlacePicture(int w, int h) {
  Placement p{0, 0, 0, 0};
  if (w >= kScreenWidth && h >= kScreenHeight) {
    const int scale = LargestScaleWithin(w, h);
    p.w = kScreenWidth * scale;
    p.h = kScreenHeight * scale;
  } else if (w * kScreenHeight <= h * kScreenWidth) {
    p.w = w;
    p.h = w * kScreenHeight / kScreenWidth;
  } else {
    p.h = h;
    p.w = h * kScreenWidth / kScreenHeight;
  }
  p.left = (w - p.w) / 2;
  p.top = (h - p.h) / 2;
  return p;
}

// Empty when the window area of the shot shows fb placed as above on black, every window pixel
// the colour of the screen pixel under its centre; otherwise how many pixels are wrong and the
// first of them.
std::string PictureMismatch(const Shot& shot, const Rect& win, const Framebuffer& fb) {
  const Placement at = PlacePicture(win.w, win.h);
  long wrong = 0;
  std::string first;
  for (int y = 0; y < win.h; ++y) {
    for (int x = 0; x < win.w; ++x) {
      const int sx = win.x + x;
      const int sy = win.y + y;
      if (sx < 0 || sy < 0 || sx >= shot.w || sy >= shot.h) continue;
      const int px = x - at.left;
      const int py = y - at.top;
      const bool inside = px >= 0 && py >= 0 && px < at.w && py < at.h;
      const uint32_t want = inside ? kPalette[fb.At((2 * px + 1) * kScreenWidth / (2 * at.w),
                                                    (2 * py + 1) * kScreenHeight / (2 * at.h))]
                                   : 0;
      const uint32_t got = shot.At(sx, sy);
      if (got == want) continue;
      if (wrong++ == 0) {
        char text[160];
        std::snprintf(text, sizeof text, "window pixel (%d,%d): got %06X, want %06X", x, y, got,
                      want);
        first = text;
      }
    }
  }
  if (wrong == 0) return "";
  return std::to_string(wrong) + " wrong pixels in a picture of " + std::to_string(at.w) + "x" +
         std::to_string(at.h) + ", first " + first;
}

struct KeySeen {
  SDL_Scancode scancode;
  Uint16 mod;
  bool repeat;
};

void RecordKey(void* ctx, const SDL_KeyboardEvent& key) {
  static_cast<std::vector<KeySeen>*>(ctx)->push_back(
      {key.keysym.scancode, key.keysym.mod, key.repeat != 0});
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "needs an X display: run with DISPLAY set (e.g. under Xvfb)";
    }
    ASSERT_TRUE(window_.Open()) << SDL_GetError();
    id_ = XWindowId(window_.sdl_window());
    ASSERT_FALSE(id_.empty()) << "no X window titled Lumatrel owned by this process";
  }
  void TearDown() override { window_.Close(); }

  // Pumps until done() holds, giving up after the given number of rounds (20 ms each, however
  // many events come in them, plus the time done() takes): 15 s by default, as the X server
  // may get little of a loaded machine (it only matters when done() never holds). Every pump
  // must report the window still open.
  bool PumpUntil(const std::function<bool()>& done, int rounds = 750) {
    for (int i = 0; i < rounds; ++i) {
      if (done()) return true;
      const auto round_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
      for (auto now = std::chrono::steady_clock::now(); now < round_end;
           now = std::chrono::steady_clock::now()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(round_end - now).count();
        if (!window_.Pump(static_cast<int>(std::max<int64_t>(left, 1)), RecordKey, &keys_)) {
          ADD_FAILURE() << "Pump reported a close request";
          return false;
        }
      }
    }
    return done();
  }

  // Waits until the screen shows fb in the window; the last mismatch when it never does.
  std::string WaitForPicture(const Framebuffer& fb) {
    std::string mismatch = "no screenshot";
    PumpUntil(
        [&] {
          const std::optional<Shot> shot = Screenshot();
          if (shot) mismatch = PictureMismatch(*shot, XGeometry(id_), fb);
          return shot && mismatch.empty();
        },
        15);
    return mismatch;
  }

  bool IsFullscreen() const { return window_.full_screen(); }

  Rect SdlSize() const {
    Rect r;
    SDL_GetWindowSize(window_.sdl_window(), &r.w, &r.h);
    return r;
  }

  // Focuses the window, then runs an xdotool key command ("key F11", "keydown Down").
  void Keys(const std::string& command) {
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id_ + " " + command).c_str()), 0);
  }

  SdlWindow window_;
  std::string id_;
  std::vector<KeySeen> keys_;
};

TEST_F(SdlWindowTest, OpensAtLargestWholeScaleOfUsableArea) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const int scale = LargestScaleWithin(usable.w, usable.h);
  const Rect geometry = XGeometry(id_);
  EXPECT_EQ(geometry.w, kScreenWidth * scale);
  EXPECT_EQ(geometry.h, kScreenHeight * scale);
  EXPECT_TRUE(window_.IsOpen());
  EXPECT_FALSE(IsFullscreen());
}

TEST_F(SdlWindowTest, PresentShowsEveryPixelAsAWholeBlockOfItsColour) {
  const Framebuffer fb = TestPattern();
  window_.Present(fb);
  EXPECT_EQ(WaitForPicture(fb), "");
}

TEST_F(SdlWindowTest, LaterPresentReplacesThePicture) {
  Framebuffer fb = TestPattern();
  window_.Present(fb);
  for (int y = 100; y < 140; ++y) {
    for (int x = 200; x < 300; ++x) fb.Row(y)[x] = 12;
  }
  fb.MarkRows(100, 139);
  window_.Present(fb);
  EXPECT_EQ(WaitForPicture(fb), "");
}

// Rows 100..139 changed, in bands of rows 96..143: only the changed rows are sent, as one run;
// a row changed in a band not marked is not looked at.
TEST_F(SdlWindowTest, PresentSendsOnlyTheChangedRows) {
  Framebuffer fb = TestPattern();
  window_.Present(fb);
  EXPECT_TRUE(window_.last_present().whole);
  Framebuffer later = fb;
  later.ClearMarks();
  for (int y = 100; y < 140; ++y) later.Row(y)[7] ^= 1;
  for (int y = 300; y < 302; ++y) later.Row(y)[9] ^= 1;
  later.MarkRows(100, 139);
  later.MarkRows(300, 301);
  later.Row(470)[3] ^= 1;  // not marked
  window_.Present(later);
  EXPECT_FALSE(window_.last_present().whole);
  EXPECT_EQ(window_.last_present().rows, 42);
  EXPECT_EQ(window_.last_present().runs, 2);
  later.Row(470)[3] ^= 1;  // the screen as the window must show it
  EXPECT_EQ(WaitForPicture(later), "");

  // Marked again but unchanged: nothing is sent.
  window_.Present(later);
  EXPECT_EQ(window_.last_present().rows, 0);
}

TEST_F(SdlWindowTest, ResizeSendsTheWholeWindowOnce) {
  Framebuffer fb = TestPattern();
  window_.Present(fb);
  fb.ClearMarks();
  ASSERT_EQ(std::system(("xdotool windowsize --sync " + id_ + " 1000 800").c_str()), 0);
  ASSERT_TRUE(PumpUntil([&] { return window_.last_present().whole && SdlSize().w == 1000; }));
  fb.Row(5)[5] ^= 1;
  fb.MarkRow(5);
  window_.Present(fb);
  EXPECT_FALSE(window_.last_present().whole);
  EXPECT_EQ(window_.last_present().rows, 1);
  EXPECT_EQ(WaitForPicture(fb), "");
}

// LUMATREL_PRESENT forces the path; without it this machine's path depends on its GPU.
TEST_F(SdlWindowTest, PresentsByTheForcedPath) {
  const char* forced = std::getenv("LUMATREL_PRESENT");
  const std::string want = forced != nullptr ? forced : "";
  if (want == "texture") {
    EXPECT_EQ(window_.path(), PresentPath::kTexture);
    EXPECT_NE(window_.gl_renderer(), "");
  } else if (want == "surface") {
    EXPECT_EQ(window_.path(), PresentPath::kSurface);
    EXPECT_EQ(window_.gl_renderer(), "") << "no OpenGL tried";
  } else {
    GTEST_SKIP() << "path " << (window_.path() == PresentPath::kTexture ? "texture" : "surface")
                 << ", GL renderer '" << window_.gl_renderer() << "'";
  }
}

TEST_F(SdlWindowTest, BlankUntilTheFirstPresent) {
  EXPECT_EQ(WaitForPicture(Framebuffer{}), "");
}

TEST_F(SdlWindowTest, ExposedWindowShowsTheLastFrameAgain) {
  const Framebuffer fb = TestPattern();
  window_.Present(fb);
  ASSERT_EQ(WaitForPicture(fb), "");
  ASSERT_EQ(std::system(("xdotool windowunmap --sync " + id_).c_str()), 0);
  ASSERT_EQ(std::system(("xdotool windowmap --sync " + id_).c_str()), 0);
  EXPECT_EQ(WaitForPicture(fb), "");
}

// What the window is sent only while it can be seen: not while unmapped, nor while another
// window covers the whole of it; seen again once mapped or uncovered.
TEST_F(SdlWindowTest, SeenOnlyWhileMappedAndNotWhollyCovered) {
  ASSERT_TRUE(PumpUntil([&] { return window_.Seen(); }));
  ASSERT_EQ(std::system(("xdotool windowunmap --sync " + id_).c_str()), 0);
  EXPECT_TRUE(PumpUntil([&] { return !window_.Seen(); })) << "unmapped";
  ASSERT_EQ(std::system(("xdotool windowmap --sync " + id_).c_str()), 0);
  EXPECT_TRUE(PumpUntil([&] { return window_.Seen(); })) << "mapped again";

  {
    testing_support::ScreenCover cover;
    ASSERT_TRUE(cover.ok());
    EXPECT_TRUE(PumpUntil([&] { return !window_.Seen(); })) << "covered by another window";
  }
  EXPECT_TRUE(PumpUntil([&] { return window_.Seen(); })) << "uncovered";
}

class SdlWindowResizeTest : public SdlWindowTest,
                            public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SdlWindowResizeTest, ResizedWindowShowsLastFrameAtTheScaleThatFits) {
  const int w = GetParam().first;
  const int h = GetParam().second;
  const Framebuffer fb = TestPattern();
  window_.Present(fb);
  const std::string size = std::to_string(w) + " " + std::to_string(h);
  ASSERT_EQ(std::system(("xdotool windowsize --sync " + id_ + " " + size).c_str()), 0);
  ASSERT_TRUE(PumpUntil([&] {
    const Rect geometry = XGeometry(id_);
    return geometry.w == w && geometry.h == h;
  }));
  EXPECT_EQ(WaitForPicture(fb), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SdlWindowResizeTest,
    ::testing::Values(std::pair{1000, 700}, std::pair{1279, 959}, std::pair{1280, 480},
                      std::pair{641, 481}, std::pair{1280, 1000},
                      // Smaller than the screen: scaled down whole.
                      std::pair{639, 480}, std::pair{640, 479}, std::pair{1200, 300},
                      std::pair{300, 200}, std::pair{200, 300}, std::pair{1, 1}),
    [](const auto& p) {
      return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
    });

TEST_F(SdlWindowTest, ToggleFullscreenAndBack) {
  const Framebuffer fb = TestPattern();
  window_.Present(fb);
  const Rect windowed = SdlSize();
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();

  window_.ToggleFullscreen();
  EXPECT_TRUE(IsFullscreen());
  ASSERT_TRUE(PumpUntil([&] { return SdlSize().w == bounds.w && SdlSize().h == bounds.h; }));
  // Where the X server has it: with no window manager here, over the whole display, and the
  // picture centred in what it really covers.
  EXPECT_TRUE(PumpUntil([&] {
    const Rect at = XGeometry(id_);
    return at.x == bounds.x && at.y == bounds.y && at.w == bounds.w && at.h == bounds.h;
  }));
  EXPECT_EQ(WaitForPicture(fb), "");

  window_.ToggleFullscreen();
  EXPECT_FALSE(IsFullscreen());
  EXPECT_TRUE(PumpUntil([&] { return SdlSize().w == windowed.w && SdlSize().h == windowed.h; }));
  EXPECT_EQ(WaitForPicture(fb), "");
}

// Presses as fast as they come: the window ends in the state their count says.
TEST_F(SdlWindowTest, BurstOfFullscreenTogglesEndsByTheirCount) {
  const Framebuffer fb = TestPattern();
  window_.Present(fb);
  const Rect windowed = XGeometry(id_);
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
  bool full = false;
  for (int count : {9, 8, 7}) {
    for (int i = 0; i < count; ++i) {
      window_.ToggleFullscreen();
      window_.Pump(0, RecordKey, &keys_);
    }
    full = full != (count % 2 == 1);
    EXPECT_EQ(IsFullscreen(), full) << count << " toggles";
    const Rect want = full ? Rect{bounds.x, bounds.y, bounds.w, bounds.h} : windowed;
    EXPECT_TRUE(PumpUntil([&] {
      const Rect at = XGeometry(id_);
      return at.x == want.x && at.y == want.y && at.w == want.w && at.h == want.h;
    })) << count
        << " toggles";
    EXPECT_EQ(WaitForPicture(fb), "") << count << " toggles";
  }
}

TEST_F(SdlWindowTest, TitleIsSet) {
  window_.SetTitle("Lumatrel - VOICE.VOC - 8000 samples/s (Ctrl+F11/F12)");
  EXPECT_STREQ(SDL_GetWindowTitle(window_.sdl_window()),
               "Lumatrel - VOICE.VOC - 8000 samples/s (Ctrl+F11/F12)");
}

TEST_F(SdlWindowTest, HeldKeyRepeatsReachOnKey) {
  Keys("keydown Down");
  const bool repeated = PumpUntil([&] { return keys_.size() >= 3; });
  ASSERT_EQ(std::system("xdotool keyup Down"), 0);
  ASSERT_TRUE(repeated) << "no repeats from the X server";
  EXPECT_FALSE(keys_[0].repeat);
  for (size_t i = 1; i < keys_.size(); ++i) {
    EXPECT_EQ(keys_[i].scancode, SDL_SCANCODE_DOWN);
    EXPECT_TRUE(keys_[i].repeat);
  }
}

struct KeyCase {
  const char* xdotool_key;
  SDL_Scancode scancode;
  Uint16 mod;  // a modifier that must be reported held, or 0
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.xdotool_key;
}

class SdlWindowKeyTest : public SdlWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlWindowKeyTest, KeyPressReachesOnKey) {
  const KeyCase& c = GetParam();
  Keys(std::string("key ") + c.xdotool_key);
  // A modifier comes first as a key press of its own.
  ASSERT_TRUE(PumpUntil([&] { return keys_.size() == (c.mod != 0 ? 2u : 1u); }));
  EXPECT_EQ(keys_.back().scancode, c.scancode);
  if (c.mod != 0) {
    EXPECT_NE(keys_.back().mod & c.mod, 0) << "modifier not reported";
  }
  EXPECT_FALSE(IsFullscreen());
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlWindowKeyTest,
                         ::testing::Values(KeyCase{"Down", SDL_SCANCODE_DOWN, 0},
                                           KeyCase{"Escape", SDL_SCANCODE_ESCAPE, 0},
                                           KeyCase{"F10", SDL_SCANCODE_F10, 0},
                                           KeyCase{"F11", SDL_SCANCODE_F11, 0},
                                           KeyCase{"F12", SDL_SCANCODE_F12, 0},
                                           KeyCase{"alt+Return", SDL_SCANCODE_RETURN, KMOD_ALT},
                                           KeyCase{"ctrl+c", SDL_SCANCODE_C, KMOD_CTRL},
                                           KeyCase{"shift+Tab", SDL_SCANCODE_TAB, KMOD_SHIFT},
                                           KeyCase{"alt+x", SDL_SCANCODE_X, KMOD_ALT}),
                         [](const auto& p) {
                           std::string name = p.param.xdotool_key;
                           for (char& ch : name) {
                             if (ch == '+') ch = '_';
                           }
                           return name;
                         });

TEST_F(SdlWindowTest, WindowManagerCloseRequestEndsPump) {
  // Sent and then synced: the X server has taken it, and an error (no such window) is told.
  const std::string send_delete =
      "/usr/bin/python3 -c '"
      "import sys\n"
      "from Xlib import display, error, X, protocol\n"
      "d = display.Display()\n"
      "w = d.create_resource_object(\"window\", int(sys.argv[1]))\n"
      "data = (32, [d.intern_atom(\"WM_DELETE_WINDOW\"), X.CurrentTime, 0, 0, 0])\n"
      "caught = error.CatchError()\n"
      "w.send_event(protocol.event.ClientMessage(window=w, "
      "client_type=d.intern_atom(\"WM_PROTOCOLS\"), data=data), onerror=caught)\n"
      "d.sync()\n"
      "sys.exit(3 if caught.get_error() else 0)\n' " +
      id_;
  // As a window manager does, to a window on the screen: mapped and seen first.
  ASSERT_TRUE(PumpUntil([&] { return window_.Seen(); })) << "the window never came on screen";
  // On a loaded machine the request has been seen to go unanswered for 15 s (CI, rarely); a
  // window manager's user would ask again, and so does this, twice, telling it.
  bool open = true;
  int sent = 0;
  for (; sent < 3 && open; ++sent) {
    ASSERT_EQ(std::system(send_delete.c_str()), 0) << "the request could not be sent";
    for (int i = 0; i < 250 && open; ++i) open = window_.Pump(20, RecordKey, &keys_);
  }
  EXPECT_FALSE(open) << "three close requests were not seen in 15 s";
  if (!open && sent > 1) std::printf("the close request was seen after %d sends\n", sent);
}

TEST_F(SdlWindowTest, QuitEventEndsPump) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  EXPECT_FALSE(window_.Pump(0, RecordKey, &keys_));
  EXPECT_TRUE(window_.Pump(0, RecordKey, &keys_)) << "a close request is reported once";
}

TEST_F(SdlWindowTest, CloseTwiceThenOpenAgain) {
  window_.Close();
  EXPECT_FALSE(window_.IsOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  window_.Close();
  EXPECT_FALSE(window_.IsOpen());
  EXPECT_TRUE(window_.Pump(0, RecordKey, &keys_));
  window_.Present(TestPattern());

  ASSERT_TRUE(window_.Open()) << SDL_GetError();
  id_ = XWindowId(window_.sdl_window());
  const Framebuffer fb = TestPattern();
  window_.Present(fb);
  EXPECT_EQ(WaitForPicture(fb), "");
}

TEST_F(SdlWindowTest, RefreshRateIsTheDisplaysOrSixty) {
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.sdl_window()), &mode), 0);
  EXPECT_EQ(window_.RefreshHz(), mode.refresh_rate > 0 ? mode.refresh_rate : 60);
}

// Sets an environment variable for one scope, or removes it with a null value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlWindowNoDisplayTest, OpenFailsWhenTheDisplayDoesNotExist) {
  SdlWindow window;
  {
    ScopedEnv display("DISPLAY", ":4093");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ASSERT_NE(access("/tmp/.X11-unix/X4093", F_OK), 0) << "display :4093 exists here";
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(window.Pump(0, nullptr, nullptr));
    window.Close();
  }
  if (std::getenv("DISPLAY") != nullptr) {
    EXPECT_TRUE(window.Open()) << "a failed Open must leave SDL able to start again";
  }
}

}  // namespace
}  // namespace platform
