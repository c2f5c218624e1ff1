// A source of the sound server recorded for the program (--listen): 8-bit unsigned mono at a
// rate, written into a pipe whose read end becomes the program's standard input, so the file
// services read it as any stream and the host follows its pace. The server is spoken to on a
// thread of the capture's own through libpulse (PulseAudio, or PipeWire's pulse layer): a server
// that is missing, hangs or goes away never holds up the program's thread. When no more can
// come (no server, no such source, the source or server gone, nothing heard for a second) the
// capture says why (note()) and closes the pipe: the program reads the end of its data.
//
// Nothing is written anywhere: no server is started, and where no cookie exists for libpulse
// to read it is given one in memory instead of creating one in the home folder.
#pragma once

#include <memory>
#include <string>

#include "platform/sources/listen_source.h"

namespace platform {

class SoundCapture final : public ListenStatus {
 public:
  SoundCapture();
  ~SoundCapture() override;  // Stop()
  SoundCapture(const SoundCapture&) = delete;
  SoundCapture& operator=(const SoundCapture&) = delete;

  // Before any other thread starts (it may set the environment libpulse reads).
  static void PrepareEnvironment();

  // Starts recording; the samples come on the returned descriptor (a pipe's read end, blocking,
  // close-on-exec). -1, with *why, when not even the pipe could be made.
  int Start(const ListenChoice& choice, int rate, std::string* why);
  // Ends the recording: the thread is asked to stop and waited for a short while at most.
  void Stop();

  uint32_t changes() const override;
  std::string label() const override;
  std::string note() const override;
  bool plays_into_itself() const override;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
