// A 16-colour palette image with the program's line drawing, written out as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontsheet {

enum Colour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightGreen = 10,
  kYellow = 14,
  kWhite = 15,
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void Plot(int x, int y, std::uint8_t colour);                    // clipped
  void Line(int x1, int y1, int x2, int y2, std::uint8_t colour);  // ends included
  // Copies the w x h block at (sx, sy) to (dx, dy), each pixel as a factor x factor square.
  void Magnify(int sx, int sy, int w, int h, int dx, int dy, int factor);
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace fontsheet
