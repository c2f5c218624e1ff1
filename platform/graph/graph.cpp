#include "platform/graph/graph.h"

#include "platform/console/crt.h"
#include "platform/console/text_screen.h"
#include "platform/fonts/stroked_font.h"
#include "platform/graph/draw.h"
#include "platform/graph/framebuffer.h"
#include "platform/host.h"
#include "platform/ops/ops_log.h"
#include "platform/program_end.h"

namespace platform {

namespace {

struct GraphState {
  bool on = false;
  uint8_t colour = 15;
  uint8_t fill_colour = 15;
  int fill_pattern = 1;
  int font = 0;
  int size = 1;
  const char* driver_path = "";
};
GraphState g;
bool g_ever_started = false;

// A drawing operation: the host has a picture to show, and the program is not waiting for a key.
inline void NoteDrawing() {
  NoteActivity();
  ScreenChanged = true;
}

// Every operation but CloseGraph starts here: with graphics off it ends the program.
inline void Enter() {
  NoteDrawing();
  if (g.on) [[likely]]
    return;
  CurrentHost().ShowUserScreen();  // the message stays readable after the end
  WriteText("BGI Error: Graphics not initialized (use InitGraph)");
  WriteLineEnd();
  ProgramEnd(kGraphicsExitCode, Ending::kGraphics);
}

// The operations of every pass (SetColor, PutPixel, Line) test this once: with graphics on and
// no ops log they go straight to the pixels, and need no stack frame for the rare paths.
inline bool Unchecked() {
  return OpsLog == nullptr && g.on;
}

// The rare path of those operations, as every other operation runs: logged, checked, done.
template <class... Args>
[[gnu::noinline, gnu::cold]] void Checked(void (*done)(Args...), const char* format, Args... args) {
  if (OpsLog) LogOp(format, args...);
  Enter();
  done(args...);
}

void SetDrawingColour(int colour) {
  g.colour = static_cast<uint8_t>(colour & 15);
}
void PutColouredPixel(int x, int y, int colour) {
  DrawPixel(x, y, static_cast<uint8_t>(colour & 15));
}
void LineInColour(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2, g.colour);
}

// Pattern 0 is the empty fill, which paints the background colour.
uint8_t FillColour() {
  return g.fill_pattern == 0 ? 0 : g.fill_colour;
}

void TextStroke(void*, int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2, g.colour);
}

}  // namespace

bool GraphicsOn() {
  return g.on;
}
bool GraphicsEverStarted() {
  return g_ever_started;
}

void ResetGraphics() {
  g = GraphState{};
  g_ever_started = false;
  Screen.pixels.fill(0);
  Screen.MarkAll();
  ScreenChanged = false;
}

}  // namespace platform

using namespace platform;

void InitGraph(int16_t& driver, int16_t& mode, const char* driver_path) {
  if (OpsLog) LogOp("InitGraph %d %d", driver, mode);
  g = GraphState{};
  g.driver_path = driver_path;
  if (!CurrentHost().OpenGraphics()) return;
  g.on = true;
  g_ever_started = true;
  Screen.pixels.fill(0);
  Screen.MarkAll();
}

void SetColor(int colour) {
  if (!Unchecked()) [[unlikely]]
    return Checked(SetDrawingColour, "SetColor %d", colour);
  // A colour changes no pixel: the screen is as it was, but the program is busy, not waiting.
  NoteActivity();
  SetDrawingColour(colour);
}

void SetFillStyle(int pattern, int colour) {
  if (OpsLog) LogOp("SetFillStyle %d %d", pattern, colour);
  Enter();
  g.fill_pattern = pattern;
  g.fill_colour = static_cast<uint8_t>(colour & 15);
}

void Bar(int x1, int y1, int x2, int y2) {
  if (OpsLog) LogOp("Bar %d %d %d %d", x1, y1, x2, y2);
  Enter();
  FillRect(x1, y1, x2, y2, FillColour());
}

void FloodFill(int x, int y, int border) {
  if (OpsLog) LogOp("FloodFill %d %d %d", x, y, border);
  Enter();
  FloodRegion(x, y, static_cast<uint8_t>(border & 15), FillColour());
}

void SetTextStyle(int font, int direction, int size) {
  if (OpsLog) LogOp("SetTextStyle %d %d %d", font, direction, size);
  Enter();
  g.font = font;
  g.size = size;
}

void OutTextXY(int x, int y, std::string_view text) {
  if (OpsLog) LogOpText("OutTextXY", x, y, text);
  Enter();
  // The built-in font is never chosen by the program; the small font stands in for it.
  int font = g.font == 1 ? 1 : 2;
  StrokeText(font, g.size, x, y, text, TextStroke, nullptr);
}

void PutPixel(int x, int y, int colour) {
  if (!Unchecked()) [[unlikely]]
    return Checked(PutColouredPixel, "PutPixel %d %d %d", x, y, colour);
  NoteDrawing();
  PutColouredPixel(x, y, colour);
}

void Line(int x1, int y1, int x2, int y2) {
  if (!Unchecked()) [[unlikely]]
    return Checked(LineInColour, "Line %d %d %d %d", x1, y1, x2, y2);
  NoteDrawing();
  LineInColour(x1, y1, x2, y2);
}

void CloseGraph() {
  if (OpsLog) LogOp("CloseGraph");
  if (g.on) CurrentHost().CloseGraphics();
  g.on = false;
  ClrScr();
}
