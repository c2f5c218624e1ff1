// The names a saved picture may get: lumatrel-YYYYMMDD-HHMMSS.png at the local time of the save,
// then -2, -3 ... before the .png, tried in turn until one can be made, so none is overwritten.
#pragma once

#include <ctime>
#include <string>

namespace platform {

inline constexpr int kPictureNameTries = 999;

// The name tried `n`th (from 1).
inline std::string PictureName(const std::tm& local, int n) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "lumatrel-%Y%m%d-%H%M%S", &local);
  std::string name = stamp;
  if (n > 1) name.append("-").append(std::to_string(n));
  return name.append(".png");
}

}  // namespace platform
