#include "platform/hosts/real/sound_worker.h"

#include <chrono>
#include <functional>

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

int OpenAtHighestRate(int wanted, const std::function<Opening(int rate)>& open) {
  int rate = wanted;
  for (;;) {
    const Opening opening = open(rate);
    if (opening == Opening::kOpened) break;
    if (opening == Opening::kNoDevice || rate <= BottomRung()) return 0;
    rate = static_cast<int>(SlowerPace(rate));
  }
  // A refusal may have been the server's, not the rate's: one starting up (restarted) refuses
  // every stream until it is ready. The rate wanted is given up only where the server that
  // took a lower one refuses it too.
  if (rate == wanted || open(wanted) == Opening::kOpened) return wanted;
  return open(rate) == Opening::kOpened ? rate : 0;
}

void SoundWorker::OpenDevice(int wanted, Done* done) {
  const int rate = OpenAtHighestRate(wanted, [&](int r) {
    if (device_->Open(r, &done->why)) return Opening::kOpened;
    return done->why == "no audio device" ? Opening::kNoDevice : Opening::kRefused;
  });
  if (rate == 0) return;
  done->open = true;
  done->rate = rate;
  done->why.clear();
}

}  // namespace platform
