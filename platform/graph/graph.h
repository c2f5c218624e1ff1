// Graphics services: the 640x480, 16-colour screen and its drawing operations. The whole
// screen is the viewport, clipped at its edges; a colour shows as its low four bits.
#pragma once

#include <cstdint>
#include <string_view>

// Starts graphics mode: driver 9 (VGA), mode 2 (640x480, 16 colours). The screen is cleared to
// colour 0. No driver or font file is read: the directory is kept only as the value passed.
// When no display can be had, graphics stay off and the next operation reports it.
void InitGraph(int16_t& driver, int16_t& mode, const char* driver_path);
void SetColor(int colour);
void SetFillStyle(int pattern, int colour);
void Bar(int x1, int y1, int x2, int y2);
void FloodFill(int x, int y, int border);
// Font 1 triplex, 2 small; horizontal; size 1..10.
void SetTextStyle(int font, int direction, int size);
void OutTextXY(int x, int y, std::string_view text);
void PutPixel(int x, int y, int colour);
void Line(int x1, int y1, int x2, int y2);
// Back to text mode, text screen cleared.
void CloseGraph();

namespace platform {

bool GraphicsOn();
bool GraphicsEverStarted();  // since the last reset
void ResetGraphics();        // a fresh run: graphics off, defaults, screen black

}  // namespace platform
