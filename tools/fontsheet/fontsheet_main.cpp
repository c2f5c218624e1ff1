// Renders both stroked fonts at every size, plus the program's text layout on a 640x480
// screen, into a PNG for a human to look at: lumatrel-fontsheet OUT.png
#include <iostream>
#include <string>
#include <string_view>

#include "platform/fonts/stroked_font.h"
#include "tools/fontsheet/png_canvas.h"

namespace {

constexpr int kSheetWidth = 1280;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kMargin = 8;

struct Pen {
  fontsheet::Canvas* canvas;  // null while measuring
  std::uint8_t colour;
};

void DrawSegment(void* ctx, int x1, int y1, int x2, int y2) {
  const Pen* pen = static_cast<const Pen*>(ctx);
  if (pen->canvas != nullptr) pen->canvas->Line(x1, y1, x2, y2, pen->colour);
}

void Text(fontsheet::Canvas* canvas, int font, int size, int x, int y, std::string_view text,
          std::uint8_t colour) {
  Pen pen{canvas, colour};
  platform::StrokeText(font, size, x, y, text, DrawSegment, &pen);
}

// The status screen's texts where the program puts them, with the limits they must keep.
void DrawScreenLayout(fontsheet::Canvas& c) {
  using fontsheet::kDarkGrey;
  c.Line(kScreenWidth, 0, kScreenWidth, kScreenHeight, fontsheet::kRed);
  c.Line(0, kScreenHeight, kScreenWidth, kScreenHeight, fontsheet::kRed);
  // Ticks just outside the texts mark the columns and row they must keep clear of.
  for (int x : {389, 480}) c.Line(x, 146, x, 152, kDarkGrey);
  c.Line(605, 0, 605, 6, kDarkGrey);
  c.Line(620, 44, 639, 44, kDarkGrey);

  Text(&c, platform::kTriplexFont, 1, 400, 10, "Status Screen", fontsheet::kYellow);
  constexpr std::string_view kLabels[] = {"Speed :", "Mode  :", "Nodes :", "Top   :", "Bottom :"};
  constexpr std::string_view kValues[] = {"500", "Stereo", "Mono", "On", "Off"};
  for (int row = 0; row < 5; ++row) {
    const int y = 45 + 20 * row;
    Text(&c, platform::kSmallFont, 5, 330, y, kLabels[row], fontsheet::kWhite);
    Text(&c, platform::kSmallFont, 5, 390, y, kValues[row], fontsheet::kLightGreen);
  }
  Text(&c, platform::kSmallFont, 4, 30, 460,
       "1 --> 0 : SPEED  + : INCREASE NODES  - : DECREASE NODES  T : Top  B : Bottom  "
       "P : PAUSE  Q : QUIT",
       fontsheet::kCyan);
  // Beside the screen, the smallest of its texts at twice the size, pixel for pixel.
  c.Magnify(320, 0, 315, 155, kScreenWidth + 5, 0, 2);
  c.Magnify(25, 455, 315, 25, kScreenWidth + 5, 320, 2);
  c.Magnify(325, 455, 315, 25, kScreenWidth + 5, 380, 2);
  Text(&c, platform::kTriplexFont, 4, 30, 200, "Lumatrel 0123456789", fontsheet::kWhite);
  Text(&c, platform::kSmallFont, 4, 30, 260, "The quick brown fox jumps over the lazy dog.",
       fontsheet::kWhite);
}

// Longest prefix of `text` that fits the sheet's width, broken after a blank if there is one.
std::size_t FittingPrefix(int font, int size, std::string_view text) {
  const int room = kSheetWidth - 2 * kMargin;
  std::size_t n = 1;
  while (n < text.size() && platform::StrokeTextWidth(font, size, text.substr(0, n + 1)) <= room) {
    ++n;
  }
  if (n == text.size()) return n;
  const std::size_t blank = text.substr(0, n).find_last_of(' ');
  return blank == std::string_view::npos || blank == 0 ? n : blank + 1;
}

// Draws `text` wrapped at the sheet's right margin; returns the y below the last line.
int WrappedText(fontsheet::Canvas* canvas, int font, int size, int y, std::string_view text,
                std::uint8_t colour) {
  const int line_height = platform::StrokeTextHeight(font, size) + 2;
  while (!text.empty()) {
    const std::size_t n = FittingPrefix(font, size, text);
    Text(canvas, font, size, kMargin, y, text.substr(0, n), colour);
    text.remove_prefix(n);
    y += line_height;
  }
  return y;
}

// Every size of one font: its name, all 95 glyphs, and a line of running text.
int DrawFontSizes(fontsheet::Canvas* canvas, int font, std::string_view name, int y) {
  std::string charset;
  for (int c = 32; c <= 126; ++c) charset += static_cast<char>(c);
  for (int size = platform::kMinStrokeSize; size <= platform::kMaxStrokeSize; ++size) {
    const std::string label = std::string(name) + " size " + std::to_string(size);
    Text(canvas, platform::kSmallFont, 4, kMargin, y, label, fontsheet::kLightGrey);
    y += platform::StrokeTextHeight(platform::kSmallFont, 4) + 2;
    y = WrappedText(canvas, font, size, y, charset, fontsheet::kWhite);
    y = WrappedText(canvas, font, size, y,
                    "Status Screen: Speed 500, Mode Stereo. The quick brown fox jumps over "
                    "the lazy dog.",
                    fontsheet::kYellow);
    y += 6;
  }
  return y;
}

int DrawSheet(fontsheet::Canvas* canvas) {
  if (canvas != nullptr) DrawScreenLayout(*canvas);
  int y = kScreenHeight + kMargin;
  y = DrawFontSizes(canvas, platform::kSmallFont, "small (rowmans)", y);
  y = DrawFontSizes(canvas, platform::kTriplexFont, "triplex (rowmant)", y + 10);
  return y;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUT.png\n";
    return 2;
  }
  fontsheet::Canvas canvas(kSheetWidth, DrawSheet(nullptr));
  DrawSheet(&canvas);
  std::string error;
  if (!canvas.WritePng(argv[1], error)) {
    std::cerr << "lumatrel-fontsheet: " << error << "\n";
    return 1;
  }
  return 0;
}
