#include <png.h>

#include <cstdio>
#include <string>

#include "platform/console/crt.h"
#include "platform/console/text_screen.h"
#include "platform/files/dos_stats.h"
#include "platform/graph/framebuffer.h"
#include "state/scope_state.h"
#include "tools/replay/replay.h"

namespace replay {

namespace {

void JsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      // Bytes outside ASCII stand for themselves as code points 0..255.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace

bool WritePng(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, platform::kScreenWidth, platform::kScreenHeight, 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(platform::kPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(platform::kPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(platform::kPalette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < platform::kScreenHeight; ++y) png_write_row(png, platform::Screen.Row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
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
  const ScopeState& s = Scope;
  std::string out = "{\n";
  auto field = [&](const char* name, long value) {
    out += "  \"" + std::string(name) + "\": " + std::to_string(value) + ",\n";
  };
  field("GraphDriver", s.GraphDriver);
  field("GraphMode", s.GraphMode);
  field("LastKey", static_cast<unsigned char>(s.LastKey));
  if (result.sample_set) {
    field("Sample", s.Sample);
  } else {
    out += "  \"Sample\": null,\n";
  }
  out += "  \"SampleFile\": {\"name\": ";
  JsonString(out, s.SampleFile.name.View());
  out += ", \"handle\": " + std::to_string(s.SampleFile.handle) +
         ", \"open\": " + (s.SampleFile.open ? "true" : "false") +
         ", \"position\": " + std::to_string(s.SampleFile.position) +
         ", \"end\": " + std::to_string(s.SampleFile.end) + "},\n";
  field("PrevX", s.PrevX);
  field("PrevY", s.PrevY);
  field("TraceX", s.TraceX);
  field("NodeIndex", s.NodeIndex);
  field("NodeCount", s.NodeCount);
  field("StepWidth", s.StepWidth);
  field("SweepDelay", s.SweepDelay);
  field("SavedDelay", s.SavedDelay);
  field("XYBase", s.XYBase);
  field("DriftDir", s.DriftDir);
  field("BottomOn", s.BottomOn);
  field("TopOn", s.TopOn);
  out += "  \"FileName\": ";
  JsonString(out, s.FileName.View());
  out += ",\n";
  field("Drift", s.Drift);
  field("Mode", s.Mode);
  field("TraceColor", s.TraceColor);
  field("DriftHigh", s.DriftHigh);
  field("DriftLow", s.DriftLow);
  out += "  \"NumText\": ";
  JsonString(out, s.NumText.View());
  out += ",\n";
  field("RandomSeed", static_cast<long>(RandomSeed));
  field("passes", result.passes);
  field("clock_ms", static_cast<long>(result.clock_ms));
  field("keys_waiting", platform::CharactersWaiting());
  field("os_reads", platform::DosReadCalls);
  out += "  \"ended\": \"" + result.ended + "\",\n";
  out += "  \"exit_code\": " + std::to_string(result.by_program ? result.exit_code : 0) + "\n}\n";
  return out;
}

bool WriteState(const std::string& path, const Result& result) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::string json = StateJson(result);
  std::fwrite(json.data(), 1, json.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace replay
