// Window-system messages that are no input (here one that another client sends the window) must
// not end the window's wait. SDL answers each event it queues during a wait by sending the window
// a wake-up message of its own; were such messages queued, a busy X server, whose answer comes
// only once the next wait has begun, kept the wait from ever waiting again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/hosts/real/sdl_window.h"
#include "tests/realhost/x11_window_id.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace platform {
namespace {

void Ignore(void*, const SDL_KeyboardEvent&) {}

class X11MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "needs an X display: run with DISPLAY set (e.g. under Xvfb)";
    }
    ASSERT_TRUE(window_.Open()) << SDL_GetError();
    xwindow_ = X11WindowOf(window_.sdl_window());
    ASSERT_NE(xwindow_, 0u) << "not an X11 window";
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(other_, nullptr);
    // What the opening brings (mapping, exposure, focus) is read first.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(window_.Pump(20, Ignore, nullptr));
  }
  void TearDown() override {
    if (other_ != nullptr) XCloseDisplay(other_);
    window_.Close();
  }

  // A message of no meaning to SDL, from another client; delivered when this returns.
  void SendMessage() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow_;
    event.xclient.message_type = XInternAtom(other_, "LUMATREL_TEST_MESSAGE", False);
    event.xclient.format = 32;
    ASSERT_NE(XSendEvent(other_, xwindow_, False, NoEventMask, &event), 0);
    XSync(other_, False);
  }

  SdlWindow window_;
  ::Window xwindow_ = 0;
  Display* other_ = nullptr;
};

TEST_F(X11MessagesTest, AMessageThatIsNoInputDoesNotEndTheWait) {
  for (int round = 0; round < 3; ++round) {
    SendMessage();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(window_.Pump(200, Ignore, nullptr));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(190)) << "round " << round;
  }
}

}  // namespace
}  // namespace platform
