#include "platform/hosts/real/window_failure.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(WindowFailureWords, SayWhatTheUserCanMend) {
  const struct {
    const char* display;  // nullptr: DISPLAY unset
    bool wayland;
    bool driver_chosen;
    bool exhausted;
    const char* library_error;
    std::string words;
  } cases[] = {
      {nullptr, false, false, false, "", "DISPLAY is not set"},
      {":0", false, false, true, "x11 not available", "too many open files"},
      {":99", false, false, false, "x11 not available", "no X server answers at DISPLAY=:99"},
      {":5", false, false, false, "No available video device", "no X server answers at DISPLAY=:5"},
      {":0", false, false, false, "Couldn't create window", "Couldn't create window"},
      {":0", true, false, false, "wayland not available", "wayland not available"},
      {nullptr, false, true, false, "kmsdrm not available", "kmsdrm not available"},
      {nullptr, true, false, false, "", "the window system refused"},
  };
  for (const auto& c : cases) {
    WindowFailureFacts facts;
    facts.display_set = c.display != nullptr;
    facts.display = c.display != nullptr ? c.display : "";
    facts.wayland_set = c.wayland;
    facts.driver_chosen = c.driver_chosen;
    facts.descriptors_exhausted = c.exhausted;
    facts.library_error = c.library_error;
    EXPECT_EQ(WindowFailureWords(facts), c.words) << c.words;
  }
}

}  // namespace
}  // namespace platform
