// Build-time generator: lumatrel-fontgen OUT.cpp NAME FILE.jhf [NAME FILE.jhf ...]
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fonts/hershey_data.h"
#include "tools/fontgen/glyph_table.h"
#include "tools/fontgen/jhf_reader.h"
#include "tools/fontgen/table_writer.h"

namespace {

bool AddFont(std::ostream& out, const std::string& name, const std::string& path,
             std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<fontgen::JhfGlyph> glyphs;
  fontgen::GlyphTable table;
  if (!fontgen::ReadJhf(in, glyphs, error) ||
      !fontgen::BuildGlyphTable(glyphs, platform::fonts::kGlyphCount, table, error)) {
    error = path + ": " + error;
    return false;
  }
  const std::size_t slash = path.find_last_of('/');
  return fontgen::WriteFontTable(out, name, path.substr(slash + 1), table, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::cerr << "usage: " << argv[0] << " OUT.cpp NAME FILE.jhf [NAME FILE.jhf ...]\n";
    return 2;
  }
  // Write to memory first so a failed run never leaves a half-written source behind.
  std::ostringstream text;
  fontgen::WritePrologue(text);
  for (int i = 2; i < argc; i += 2) {
    std::string error;
    if (!AddFont(text, argv[i], argv[i + 1], error)) {
      std::cerr << "lumatrel-fontgen: " << error << "\n";
      return 1;
    }
  }
  fontgen::WriteEpilogue(text);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text.str();
  if (!out.flush()) {
    std::cerr << "lumatrel-fontgen: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
