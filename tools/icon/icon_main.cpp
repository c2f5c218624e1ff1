// Builds the icons at build time: PNG files for the desktop's icon theme
// (OUT/hicolor/SIZExSIZE/apps/lumatrel.png) and a C++ source with the sizes the window shows
// itself, so the window's icon and the installed ones are the same pictures.
//   lumatrel-icon OUT_DIR WINDOW_ICON_SOURCE
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png/indexed_png.h"
#include "tools/icon/icon_picture.h"

namespace {

constexpr int kThemeSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kWindowSizes[] = {16, 32, 48, 64, 128};

bool WriteWindowSource(const std::string& path) {
  std::ofstream out(path);
  out << "// Made by tools/icon at build time: the window's icon, palette indices row by row.\n"
         "#include \"platform/hosts/real/window_icon.h\"\n\n"
         "namespace platform {\n\nnamespace {\n\n";
  for (int size : kWindowSizes) {
    const std::vector<uint8_t> pixels = tools::DrawIcon(size);
    out << "const uint8_t kIcon" << size << "[] = {";
    for (size_t i = 0; i < pixels.size(); ++i) {
      out << (i % 32 == 0 ? "\n    " : " ") << static_cast<int>(pixels[i]) << ",";
    }
    out << "\n};\n\n";
  }
  out << "const WindowIconImage kIcons[] = {";
  for (int size : kWindowSizes) out << "{" << size << ", kIcon" << size << "}, ";
  out << "};\n\n}  // namespace\n\n"
         "std::span<const WindowIconImage> WindowIconImages() {\n  return kIcons;\n}\n\n"
         "}  // namespace platform\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumatrel-icon OUT_DIR WINDOW_ICON_SOURCE\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int size : kThemeSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = out / "hicolor" / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::vector<uint8_t> pixels = tools::DrawIcon(size);
    if (!platform::WriteIndexedPng((dir / "lumatrel.png").string(), pixels.data(), size, size)) {
      std::fprintf(stderr, "lumatrel-icon: cannot write %s\n", (dir / "lumatrel.png").c_str());
      return 1;
    }
  }
  if (!WriteWindowSource(argv[2])) {
    std::fprintf(stderr, "lumatrel-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
