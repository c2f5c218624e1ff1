#include "platform/hosts/real/sound_worker.h"

#include <chrono>

#include "platform/hosts/real/clock.h"
#include "platform/pace/pace_ladder.h"

namespace platform {

namespace {
// Between requests an open device is looked at this often for its server having gone.
constexpr auto kLookEvery = std::chrono::milliseconds(100);
}  // namespace

SoundWorker& SoundWorker::Get() {
  static SoundWorker* const worker = new SoundWorker;  // never freed: see the header
  return *worker;
}

SoundWorker::SoundWorker() : device_(new SoundDevice) {
  std::thread([this] { Run(); }).detach();
}

uint64_t SoundWorker::Want(bool open, int wanted) {
  std::lock_guard<std::mutex> lock(mutex_);
  want_ = Request{want_.number + 1, open, wanted};
  wake_.notify_one();
  return want_.number;
}

SoundWorker::Done SoundWorker::done() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return done_;
}

int64_t SoundWorker::BusySinceNs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_since_;
}

void SoundWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const auto asked = [this] { return want_.number != done_.request; };
    if (!asked()) {
      if (done_.open && !done_.lost) {
        wake_.wait_for(lock, kLookEvery, asked);
      } else {
        wake_.wait(lock, asked);
      }
      if (!asked()) {
        if (done_.open && !done_.lost) {
          lock.unlock();
          const bool stopped = device_->Stopped();
          lock.lock();
          if (stopped && !asked()) done_.lost = true;
        }
        continue;
      }
    }
    const Request request = want_;
    busy_since_ = NowNs();
    lock.unlock();
    Done done;
    done.request = request.number;
    if (request.open) {
      OpenDevice(request.wanted, &done);
    } else {
      device_->Close();
    }
    lock.lock();
    busy_since_ = 0;
    done_ = done;
  }
}

void SoundWorker::OpenDevice(int wanted, Done* done) {
  int rate = wanted;
  while (!device_->Open(rate, &done->why)) {
    if (done->why == "no audio device" || rate <= BottomRung()) return;
    rate = static_cast<int>(SlowerPace(rate));
  }
  done->open = true;
  done->rate = rate;
  done->why.clear();
}

}  // namespace platform
