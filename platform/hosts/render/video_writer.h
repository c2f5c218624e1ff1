// Writes the render's frames and sound track into a video file with FFmpeg's libraries
// (libavformat, libavcodec, libswresample). The picture comes as the palette screen and is laid
// into the encoder's planes directly (palette_picture.h); the sound comes unsigned 8-bit at the
// pace's rate and is converted (and resampled to the file's rate, TrackRate) on the way.
// The encoding runs on a thread of its own, a frame behind: the program draws the next frame
// meanwhile. A failure there is reported by the next call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/render/container_choice.h"

namespace platform {

struct VideoSettings {
  ContainerChoice container;
  int scale;
  int fps;
  int64_t sound_rate;  // the track's samples per second (the pace)
};

// The lossy codecs' sound is resampled to 48 kHz, the rate every player and decoder takes (AAC
// at the pace's own 8 kHz is duller, and some decoders refuse its lowest rates); FLAC keeps the
// pace's rate, every sample as read, where it can hold it.
inline constexpr int kLossyRate = 48000;
// The lossy codecs' sound bit rate (mono): well past where 8-bit samples stop gaining from it.
inline constexpr int kLossyBitRate = 96000;
// The highest rate FLAC holds: at paces above it the .mkv's sound is resampled too.
inline constexpr int64_t kHighestFlacRate = 655350;
// The sound track's rate in the file: the pace's own in the lossless container where it fits,
// else 48 kHz.
int TrackRate(const ContainerChoice& choice, int64_t pace);

class VideoWriter {
 public:
  VideoWriter();
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Creates `path` (in the container the settings name, whatever its ending). False with a
  // one-line reason in `why` ("no encoder 'libx264' in this FFmpeg", "Permission denied").
  bool Open(const std::string& path, const VideoSettings& settings, std::string* why);
  // Frame n (0, 1, 2, ...): the screen as it stands; only the rows marked drawn since the last
  // frame are laid anew (the marks are cleared).
  bool Frame(int64_t n, Framebuffer& screen, std::string* why);
  bool Sound(const uint8_t* samples, size_t n, std::string* why);
  // The encoders' last packets and the file's index: a playable file.
  bool Finish(std::string* why);
  // What the file holds, for the closing line: "H.264 yuv420p crf 16, AAC 48000 Hz".
  std::string Description() const;

 private:
  struct Codecs;
  std::unique_ptr<Codecs> c_;
};

}  // namespace platform
