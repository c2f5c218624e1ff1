// The desktop's status strip and what the user does through it: the strip's text kept up to
// date under the picture, seeking in a regular file (a click or drag on the bar, 5 s back and
// on), a picture saved, a file dropped on the window. One part of the real host, told the
// host's facts; it moves the open file's position only from the host's own calls, so always
// between two of the program's reads.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/real/sdl_window.h"
#include "platform/hosts/strip/file_drop.h"
#include "platform/hosts/strip/strip_image.h"
#include "platform/hosts/strip/strip_input.h"
#include "platform/hosts/strip/strip_text.h"

namespace platform {

class DesktopStrip final : public WindowHandIn {
 public:
  explicit DesktopStrip(SdlWindow& window) : window_(window) {}

  // The folder saved pictures go to, and that dropped names are typed from.
  void SetStartFolder(std::string folder) { start_folder_ = std::move(folder); }
  const std::string& start_folder() const { return start_folder_; }

  // The window is opening: the strip goes under its picture (when shown) and the window's
  // pointer and drops come here.
  void Attach(const StripFacts& facts, int64_t now);

  // The source of the samples, as the host's markers tell it (strip_input.h).
  StripInput& input() { return input_; }
  // A fresh run: nothing of the last one's input is kept.
  void Forget();

  // Shows the strip anew when its text has changed; looked at every tenth of a second.
  void Refresh(const StripFacts& facts, int64_t now, bool force = false);
  // When a wait must end for the strip: its next tenth while it shows a stream's running time,
  // the end of a note; INT64_MAX when nothing of it changes by itself (a file's position stands
  // still while the program waits).
  int64_t WakeNs() const;

  // Shift+F11.
  void Toggle(const StripFacts& facts, int64_t now);
  // Alt+F11 / Alt+F12: `seconds` at the pace (the file's pace at full speed).
  void SeekSeconds(int seconds, const StripFacts& facts, int64_t now);
  // Shift+F12: fb as shown, into the start folder.
  void SavePicture(const Framebuffer& fb, const StripFacts& facts, int64_t now);
  // A note in the hint's place for a few seconds.
  void Note(std::string note, const StripFacts& facts, int64_t now);

  // A drop the window has handed in, taken once.
  std::optional<std::string> TakeDrop();

  // WindowHandIn.
  void StripPointer(double x, double y, bool drag) override;
  void FileDropped(const char* path) override;

 private:
  StripFacts FactsOf(const StripFacts& facts, int64_t now) const;

  SdlWindow& window_;
  StripImage image_;
  StripText shown_text_;
  bool drawn_ = false;
  bool shown_ = true;
  std::string start_folder_;
  int64_t next_refresh_ns_ = 0;

  StripInput input_;

  std::string note_;
  int64_t note_until_ns_ = 0;
  std::optional<std::string> drop_;
  bool dragging_ = false;
  std::optional<double> pointer_seek_;  // a click or drag on the bar, acted on at the refresh
};

}  // namespace platform
