// What the browser host asks of the page around it (web/host-library.js). The waits give the
// browser back its thread (Asyncify unwinds the program's stack and rewinds it on waking); all
// the rest return at once.
#pragma once

#include <cstdint>

extern "C" {

// Milliseconds on the page's monotonic clock.
double lumatrel_page_now();
// Sleeps ms milliseconds, or until the page has news for the program (a key, microphone data, a
// hold let go) when wake_on_news is set. ms 0 just yields.
void lumatrel_page_wait(int ms, int wake_on_news);
// The display's refresh rate as the page measured it (its frames' intervals); 60 until known.
double lumatrel_page_refresh_hz();

// Bytes for the text screen (the console's output, already laid out).
void lumatrel_page_text(const char* bytes, int count);
// Which screen shows: the picture (1) or the text screen (0). Returns 0 when the page has no
// canvas to draw on.
int lumatrel_page_show_graphics(int on);
// Shows the 640x480 picture on the canvas, as RGBA bytes (4 a pixel, row by row): rows
// first_row .. first_row + rows - 1 changed, the others are as last shown.
void lumatrel_page_present(const uint8_t* rgba, int first_row, int rows);

// The microphone as standard input: asked for once, on the first wait for data. Readable: data
// has come, or the stream has ended (refused, absent, stopped).
void lumatrel_page_mic_start();
int lumatrel_page_mic_readable();

// The sound (web/sound.js): started at `rate` samples a second (0 when the page cannot play
// sound), slots of samples (0..255) and silences (256) in the order the passes took them, and
// stopped. `release`: what is queued plays now, short of its head start.
int lumatrel_page_sound_start(int rate);
void lumatrel_page_sound(const uint16_t* slots, int count, int release);
void lumatrel_page_sound_stop();

// The page's title: what the host shows of itself (the file, the pace, a wait for data).
void lumatrel_page_title(const char* title);
// A line for the strip under the picture (what the desktop's strip says), and how far into a
// regular file the program is (0..1; below 0: no file to seek in).
void lumatrel_page_strip(const char* text, double bar);
// Shift+F12: the 640x480 palette indices as shown, saved by the page as a PNG called `name` (a
// download).
void lumatrel_page_save_picture(const uint8_t* pixels, const char* name);
// A word to the user about the page's own settings (a value in its address that does not read).
void lumatrel_page_notice(const char* text);

// The scripted run holds at the start of pass `pass` until the page lets go (lumatrel_release).
void lumatrel_page_held(long pass);
// The run is over: the program's exit code and how it ended.
void lumatrel_page_ended(int code, const char* ending);
}

// The page's clock in the nanoseconds the pace counts in.
inline int64_t PageNs(double ms) {
  return static_cast<int64_t>(ms * 1e6);
}
