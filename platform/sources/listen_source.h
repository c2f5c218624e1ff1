// Listening to a source of the sound server (--listen): which source a word names, and what a
// host shows of it while the program reads its samples as standard input. The samples come
// through a pipe (capture/sound_capture.h), so the file services read them as any stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct ListenChoice {
  std::string word;    // "mic", "playing" or the source's own name, as given
  std::string device;  // what the sound server is asked for
  bool playing = false;
};

// "mic" (and the empty word): the default input; "playing": the monitor of the default output
// (what the desktop plays); anything else: a source by its name.
ListenChoice ChooseListenSource(std::string_view word);

// What a listening source tells its host, asked again whenever changes() moves on; read from
// the host's thread while the capture's own thread writes it.
class ListenStatus {
 public:
  virtual ~ListenStatus() = default;
  virtual uint32_t changes() const = 0;
  // The source for the title and the strip: "listening to mic (Built-in Audio)".
  virtual std::string label() const = 0;
  // Why nothing more comes ("the sound server went away"), or empty while it runs.
  virtual std::string note() const = 0;
  // Sound on would play what is listened to back into it (the monitor of the output it plays
  // to).
  virtual bool plays_into_itself() const = 0;
};

// The title's note when F12 is refused for that.
inline constexpr std::string_view kSoundIntoItselfNote =
    "no sound: it would play back into what is listened to";

}  // namespace platform
