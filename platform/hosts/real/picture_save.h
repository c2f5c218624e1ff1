// Shift+F12's picture saved as a file of its own in a folder: each name (picture_name.h) is
// created exclusively, so a name that is there already, a link among them (even one that
// points nowhere), is never written through and never removed; copies of the program saving
// at once in one folder each get a file of their own. A save that fails removes only the file
// it made.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

struct PictureSaved {
  bool ok = false;
  std::string path;   // the file written, or the one that failed (may be empty)
  std::string error;  // the system's words, when it failed
};

// The 640x480 picture of palette indices, saved in `folder` ("/" and relative ones too).
PictureSaved SavePictureIn(const std::string& folder, const std::tm& local, const uint8_t* pixels);

}  // namespace platform
