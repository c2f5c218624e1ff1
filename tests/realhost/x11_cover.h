// A window of another X client over the whole screen, for tests of what a covered window does.
#pragma once

namespace testing_support {

class ScreenCover {
 public:
  // Mapped, on top, over the whole of $DISPLAY's screen; ok() false when no display.
  ScreenCover();
  ~ScreenCover();
  ScreenCover(const ScreenCover&) = delete;
  ScreenCover& operator=(const ScreenCover&) = delete;
  bool ok() const { return display_ != nullptr; }

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace testing_support
