#include <cstdio>
#include <string>

#include "platform/console/text_screen.h"
#include "platform/graph/framebuffer.h"
#include "platform/png/indexed_png.h"
#include "tools/replay/replay.h"
#include "tools/replay/state_fields.h"

namespace replay {

bool WritePng(const std::string& path) {
  return platform::WriteIndexedPng(path, platform::Screen.pixels.data(), platform::kScreenWidth,
                                   platform::kScreenHeight);
}

bool WriteScreen(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  for (int r = 0; r < platform::kTextRows; ++r)
    std::fprintf(f, "%s\n", platform::Text.Line(r).c_str());
  std::fprintf(f, "cursor=%d,%d\n", platform::Text.row + 1, platform::Text.col + 1);
  return std::fclose(f) == 0;
}

std::string StateJson(const Result& result) {
  std::string out = "{\n";
  const auto& fields = StateFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    out += "  \"" + std::string(fields[i].name) + "\": " + fields[i].value(result);
    out += i + 1 < fields.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

bool WriteState(const std::string& path, const Result& result) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::string json = StateJson(result);
  std::fwrite(json.data(), 1, json.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace replay
