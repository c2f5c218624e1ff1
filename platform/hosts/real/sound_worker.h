// The sound device's own thread: it opens and closes the device (SDL's audio, a sound server's
// client library), which may wait as long as a server takes to answer, for ever when it hangs.
// The program's thread only says what it wants and looks at what is done, never waiting on
// it: a server that does not answer leaves this thread stuck, and the program goes on. The
// thread and the device live as long as the process (never joined, never freed), so a device
// thread woken late finds its samples where it left them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/hosts/real/sound_device.h"

namespace platform {

enum class Opening { kOpened, kRefused, kNoDevice };

// The highest rate from `wanted` down the pace ladder at which `open` opens the device, the
// device then open at it; 0 where none opens.
int OpenAtHighestRate(int wanted, const std::function<Opening(int rate)>& open);

class SoundWorker {
 public:
  // What the thread has done last.
  struct Done {
    uint64_t request = 0;  // the request it answers (0: none yet)
    bool open = false;
    int rate = 0;       // the rate opened at (open)
    std::string why;    // why not (an open that failed)
    bool lost = false;  // the open device has stopped: its server went away
  };

  // The one worker, started on first use.
  static SoundWorker& Get();

  // The device open at the highest rate it takes from `wanted` down the pace ladder; or
  // closed, faded out first. Each request supersedes the ones not yet begun. Returns the
  // request's number, for done().
  uint64_t Open(int wanted) { return Want(true, wanted); }
  uint64_t Close() { return Want(false, 0); }
  Done done() const;
  // When the thread began what it is doing (0: it waits for a request).
  int64_t BusySinceNs() const;

  // The device's sample side (the loop's, lock-free): valid while done() says open.
  SoundDevice& device() { return *device_; }

 private:
  SoundWorker();
  void Run();
  uint64_t Want(bool open, int wanted);
  void OpenDevice(int wanted, Done* done);

  struct Request {
    uint64_t number = 0;
    bool open = false;
    int wanted = 0;
  };

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Request want_;
  Done done_;
  int64_t busy_since_ = 0;
  SoundDevice* device_;  // the thread's; its sample side the loop's
};

}  // namespace platform
