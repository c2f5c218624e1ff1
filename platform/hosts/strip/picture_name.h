// The name a saved picture gets: lumatrel-YYYYMMDD-HHMMSS.png at the local time of the save;
// a second save within the same second gets -2, -3 ... before the .png, so none is overwritten.
#pragma once

#include <ctime>
#include <string>

namespace platform {

// `taken(name)` tells whether a file of that name is there already.
template <typename Taken>
std::string PictureName(const std::tm& local, Taken taken) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "lumatrel-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stamp) + ".png";
  for (int n = 2; taken(name) && n < 1000; ++n)
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace platform
