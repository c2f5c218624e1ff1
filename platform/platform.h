// The program's whole contract with its platform: every service the program calls, and nothing
// else. What only hosts, tests and tools need lives in the headers beside each service.
#pragma once

#include <cstdint>
#include <string_view>

// Graphics: a 640x480, 16-colour screen, clipped at its edges; a colour shows as its low 4 bits.
// SetupScreen: starts driver 9 mode 2; with no display the next operation ends the program.
void InitGraph(int16_t& driver, int16_t& mode, const char* driver_path);
// The colour of lines, pixels left to the caller and text.
void SetColor(int colour);
// Pattern and colour of Bar and FloodFill; the layout leaves it solid black for every clearing.
void SetFillStyle(int pattern, int colour);
// Fills the rectangle, both corners included, in the fill style (the panels and their clearing).
void Bar(int x1, int y1, int x2, int y2);
// Fills the region around (x, y) bounded by the border colour (the background).
void FloodFill(int x, int y, int border);
// Font 1 triplex or 2 small, horizontal, size 1..10 (the status title, rows and legend).
void SetTextStyle(int font, int direction, int size);
// Draws text with its top left at (x, y) in the drawing colour.
void OutTextXY(int x, int y, std::string_view text);
// One pixel (the trace's nodes and the X-Y dots).
void PutPixel(int x, int y, int colour);
// A line in the drawing colour, both ends included (the trace between two nodes).
void Line(int x1, int y1, int x2, int y2);
// The entry's last act: back to text mode, text screen cleared.
void CloseGraph();

// Console: the intro and the prompt, 80x25, wrapping after column 80 and scrolling below row 25.
void ClrScr();
void WriteText(std::string_view text);
void WriteLineEnd();
// The prompt's line input with echo and its editing keys: at most 126 codes >= 32 into `line`;
// returns how many.
int ReadLine(char* line);
inline constexpr int kLineInputMax = 126;
// The loop's key poll: is a key waiting (the second half of an extended key counts)? Never waits.
bool KeyPressed();
// The key commands' read: one character, waiting if none; an extended key gives 0, then its scan
// code.
char ReadKey();
// "a".."z" to "A".."Z", every other code unchanged: commands compare upper-cased keys.
inline char UpCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// The sweep end's wait, in milliseconds; keys typed meanwhile stay waiting.
void Delay(unsigned ms);

namespace platform {

// DOS file services for the sample source; each returns a DOS error code, 0 for success.
// Opens `name` byte for byte for reading only; never creates, truncates or locks anything.
int DosOpenRead(const char* name, int* handle);
// Up to `count` bytes; `got` 0 at the end of the data. Handle 0 is standard input.
int DosRead(int handle, uint8_t* buffer, int count, int* got);
// Closes what DosOpenRead opened; the standard handles stay open.
int DosClose(int handle);

// The input/output check after every file operation: a failed one (error != 0) ends the
// program with "Runtime error NNN at SSSS:OOOO." on standard output and the error as exit code.
[[noreturn]] void RunError(int code, uint32_t place);
inline void IoCheck(int error, uint32_t place) {
  if (error != 0) RunError(error, place);
}
// The entry's normal end, with its exit code.
[[noreturn]] void ProgramEnd(int code);

// The acquisition loop's markers: before the sample file is opened, and at each pass's start.
void LoopStarts();
void PassStarts();
// The sample source's marker: the sample of this pass, or the end of the data (`ended`).
void SampleTaken(uint8_t sample, bool ended);

}  // namespace platform
