#include "platform/sources/capture/sound_capture.h"

#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Asked of the server: one piece every 10 ms, so what is heard is drawn soon after.
constexpr int kPiecesPerSecond = 100;
// How often the capture looks at the time, and how long nothing may come before the pipe is
// kept flowing with silence (the program's read then returns, so its keys are answered) while
// the title says the server does not answer.
constexpr int64_t kTickNs = 50'000'000;
constexpr int64_t kSilentAfterNs = 250'000'000;
constexpr uint8_t kRest = 128;
constexpr std::string_view kNoAnswer = "the sound server does not answer";
// A server that went away is looked for again this often, for this long (a desktop's server
// restarted), the pipe flowing with silence meanwhile.
constexpr int64_t kLookAgainNs = 500'000'000;
constexpr int64_t kGiveUpNs = 5'000'000'000;
constexpr std::string_view kLookingAgain = "the sound server went away; looking for it again";

int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

// The server's place when the environment names none: the user's own, then the system's. Given
// to libpulse whole, so that it never makes its runtime folder looking for one.
std::string ServerPlaces() {
  if (std::getenv("PULSE_SERVER") != nullptr) return {};
  std::string places;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    places = std::string("unix:") + runtime + "/pulse/native ";
  }
  return places + "unix:/run/pulse/native";
}

}  // namespace

struct SoundCapture::Shared {
  // What the host reads.
  mutable std::mutex mu;
  std::string label;
  std::string note;
  bool loops = false;
  std::atomic<uint32_t> changes{0};
  // The thread's end.
  std::atomic<bool> quit{false};
  pa_mainloop* loop = nullptr;  // under mu; none once the thread has ended
  bool done = false;            // under mu
  std::condition_variable ended;

  void Set(std::string* field, std::string value) {
    {
      std::lock_guard<std::mutex> lock(mu);
      if (*field == value) return;
      *field = std::move(value);
    }
    changes.fetch_add(1);
  }
};

namespace {

// The recording itself, on its own thread: a libpulse main loop of its own, a context, a
// record stream, and a timer that keeps the pipe flowing while the server is silent.
class Recorder {
 public:
  Recorder(std::shared_ptr<SoundCapture::Shared> shared, ListenChoice choice, int rate, int fd)
      : shared_(std::move(shared)), choice_(std::move(choice)), rate_(rate), fd_(fd) {}

  void Run() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);  // the program's signals are the main thread's
    loop_ = pa_mainloop_new();
    if (loop_ == nullptr) {
      Finish("cannot listen: out of memory");
    } else {
      {
        std::lock_guard<std::mutex> lock(shared_->mu);
        shared_->loop = loop_;
      }
      Begin();
      while (!finished_) {
        if (shared_->quit.load()) Finish("");
        if (finished_) break;
        if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) Finish("the sound server went away");
      }
      Drop();
      if (timer_ != nullptr) pa_mainloop_get_api(loop_)->time_free(timer_);
      std::lock_guard<std::mutex> lock(shared_->mu);
      shared_->loop = nullptr;
    }
    pa_mainloop* loop = loop_;
    {
      std::lock_guard<std::mutex> lock(shared_->mu);
      shared_->done = true;
    }
    shared_->ended.notify_all();
    if (loop != nullptr) pa_mainloop_free(loop);
  }

 private:
  void Begin() {
    last_write_ns_ = last_heard_ns_ = NowNs();
    pa_mainloop_api* api = pa_mainloop_get_api(loop_);
    timeval tv;
    pa_timeval_add(pa_gettimeofday(&tv), kTickNs / 1000);
    timer_ = api->time_new(api, &tv, &Recorder::OnTick, this);
    Connect();
  }

  void Connect() {
    pa_mainloop_api* api = pa_mainloop_get_api(loop_);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Lumatrel");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "lumatrel");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "production");
    context_ = pa_context_new_with_proplist(api, "Lumatrel", props);
    pa_proplist_free(props);
    if (context_ == nullptr) return Finish("cannot listen: out of memory");
    pa_context_set_state_callback(context_, &Recorder::OnContext, this);
    const std::string places = ServerPlaces();
    if (pa_context_connect(context_, places.empty() ? nullptr : places.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      if (gone_since_ns_ != 0) return;  // looked for again at the next look
      return Finish(std::string("no sound server (") + pa_strerror(pa_context_errno(context_)) +
                    ")");
    }
  }

  // The stream and the context let go of, their callbacks first.
  void Drop() {
    if (stream_ != nullptr) {
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }

  // The server went away: looked for again from the timer (never inside libpulse's own
  // callbacks), the pipe flowing with silence and the title saying so.
  void Lost() {
    if (finished_) return;
    if (gone_since_ns_ == 0) {
      gone_since_ns_ = NowNs();
      retry_at_ns_ = gone_since_ns_ + kLookAgainNs;
      silent_ = true;
      shared_->Set(&shared_->note, std::string(kLookingAgain));
    }
  }

  // No more can come: why, the pipe closed (the program reads its end), the loop left.
  void Finish(std::string why) {
    if (finished_) return;
    finished_ = true;
    if (!why.empty()) shared_->Set(&shared_->note, std::move(why));
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (stream_ != nullptr) pa_stream_disconnect(stream_);
    if (context_ != nullptr) pa_context_disconnect(context_);
  }

  void Write(const uint8_t* data, size_t n) {
    if (fd_ < 0 || n == 0) return;
    // A program that does not read (paused) loses what it does not take: the source is live.
    const ssize_t w = write(fd_, data, n);
    if (w < 0 && errno == EPIPE) Finish("");
    last_write_ns_ = NowNs();
  }

  static void OnContext(pa_context* c, void* self_ptr) {
    auto* self = static_cast<Recorder*>(self_ptr);
    switch (pa_context_get_state(c)) {
      case PA_CONTEXT_READY:
        self->connected_ = true;
        pa_operation_unref(pa_context_get_server_info(c, &Recorder::OnServer, self));
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        if (self->connected_) {
          self->Lost();
        } else {
          self->Finish(std::string("no sound server (") + pa_strerror(pa_context_errno(c)) + ")");
        }
        break;
      default:
        break;
    }
  }

  static void OnServer(pa_context* c, const pa_server_info* info, void* self_ptr) {
    auto* self = static_cast<Recorder*>(self_ptr);
    if (self->finished_ || c != self->context_) return;
    if (info != nullptr && info->default_sink_name != nullptr) {
      self->default_sink_ = info->default_sink_name;
    }
    pa_operation_unref(pa_context_get_source_info_by_name(c, self->choice_.device.c_str(),
                                                          &Recorder::OnSource, self));
  }

  static void OnSource(pa_context* c, const pa_source_info* info, int eol, void* self_ptr) {
    auto* self = static_cast<Recorder*>(self_ptr);
    if (self->finished_ || c != self->context_) return;
    if (eol < 0) {
      const std::string& word = self->choice_.word;
      return self->Finish(word == "mic"       ? "the sound server has no input"
                          : word == "playing" ? "the sound server has no output to listen to"
                                              : "the sound server has no source named " + word);
    }
    if (info != nullptr) {
      self->source_ = info->name;
      const std::string description = info->description != nullptr ? info->description : "";
      const bool monitor = info->monitor_of_sink != PA_INVALID_INDEX;
      const bool loops = monitor && info->monitor_of_sink_name != nullptr &&
                         self->default_sink_ == info->monitor_of_sink_name;
      {
        std::lock_guard<std::mutex> lock(self->shared_->mu);
        self->shared_->loops = loops;
      }
      std::string label = "listening to " + (self->choice_.playing ? std::string("what is playing")
                                                                   : self->choice_.word);
      if (self->choice_.device != self->choice_.word && !description.empty()) {
        label += " (" + description + ")";
      }
      self->shared_->Set(&self->shared_->label, label);
      return;
    }
    if (eol > 0 && !self->source_.empty()) self->Record(c);
  }

  void Record(pa_context* c) {
    const pa_sample_spec format{PA_SAMPLE_U8, static_cast<uint32_t>(rate_), 1};
    stream_ = pa_stream_new(c, "listening", &format, nullptr);
    if (stream_ == nullptr) {
      return Finish(std::string("cannot listen: ") + pa_strerror(pa_context_errno(c)));
    }
    pa_stream_set_state_callback(stream_, &Recorder::OnStream, this);
    pa_stream_set_read_callback(stream_, &Recorder::OnRead, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(std::max(1, rate_ / kPiecesPerSecond));
    // A source that goes away ends the listening; it is not moved to another.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream_, source_.c_str(), &attr, flags) < 0) {
      return Finish(std::string("cannot listen: ") + pa_strerror(pa_context_errno(c)));
    }
  }

  static void OnStream(pa_stream* s, void* self_ptr) {
    auto* self = static_cast<Recorder*>(self_ptr);
    switch (pa_stream_get_state(s)) {
      case PA_STREAM_READY:
        self->gone_since_ns_ = 0;  // found again
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        if (pa_context_get_state(self->context_) == PA_CONTEXT_READY) {
          self->Finish("the source went away");
        } else {
          self->Lost();
        }
        break;
      default:
        break;
    }
  }

  static void OnRead(pa_stream* s, size_t /*n*/, void* self_ptr) {
    auto* self = static_cast<Recorder*>(self_ptr);
    const void* data = nullptr;
    size_t n = 0;
    while (!self->finished_ && pa_stream_readable_size(s) > 0) {
      if (pa_stream_peek(s, &data, &n) < 0 || n == 0) break;
      if (data != nullptr) {
        self->Write(static_cast<const uint8_t*>(data), n);
      } else {
        self->Silence(n);  // a hole in what the server kept
      }
      pa_stream_drop(s);
      self->last_heard_ns_ = NowNs();
      if (self->silent_) {
        self->silent_ = false;
        self->shared_->Set(&self->shared_->note, "");
      }
    }
  }

  void Silence(size_t n) {
    const std::vector<uint8_t> rest(n, kRest);
    Write(rest.data(), n);
  }

  // Nothing heard for a while: the pipe flows on with silence at the rate, and the title says
  // why, until the server is heard again.
  static void OnTick(pa_mainloop_api* api, pa_time_event* e, const timeval* /*tv*/,
                     void* self_ptr) {
    auto* self = static_cast<Recorder*>(self_ptr);
    const int64_t now = NowNs();
    if (!self->finished_ && self->gone_since_ns_ != 0 && now >= self->retry_at_ns_) {
      if (now - self->gone_since_ns_ >= kGiveUpNs) {
        self->Finish("the sound server went away");
      } else {
        self->retry_at_ns_ = now + kLookAgainNs;
        self->Drop();
        self->Connect();
      }
    }
    if (!self->finished_ && now - self->last_heard_ns_ >= kSilentAfterNs) {
      if (!self->silent_) {
        self->silent_ = true;
        self->shared_->Set(&self->shared_->note, std::string(kNoAnswer));
      }
      const int64_t owed = (now - self->last_write_ns_) * self->rate_ / 1'000'000'000;
      if (owed > 0) self->Silence(static_cast<size_t>(std::min<int64_t>(owed, self->rate_)));
    }
    timeval tv;
    pa_timeval_add(pa_gettimeofday(&tv), kTickNs / 1000);
    api->time_restart(e, &tv);
  }

  std::shared_ptr<SoundCapture::Shared> shared_;
  ListenChoice choice_;
  int rate_;
  int fd_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* timer_ = nullptr;
  bool finished_ = false;
  bool connected_ = false;
  bool silent_ = false;
  int64_t gone_since_ns_ = 0;  // the server went away then (0: it is there)
  int64_t retry_at_ns_ = 0;
  std::string default_sink_;
  std::string source_;
  int64_t last_write_ns_ = 0;
  int64_t last_heard_ns_ = 0;
};

}  // namespace

SoundCapture::SoundCapture() : shared_(std::make_shared<Shared>()) {}

SoundCapture::~SoundCapture() {
  Stop();
}

void SoundCapture::PrepareEnvironment() {
  if (std::getenv("PULSE_COOKIE") != nullptr) return;
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string config_home = config != nullptr && *config ? std::string(config)
                                  : home != nullptr            ? std::string(home) + "/.config"
                                                               : std::string();
  if (Exists(config_home + "/pulse/cookie")) return;
  if (home != nullptr && Exists(std::string(home) + "/.pulse-cookie")) return;
  // libpulse makes a cookie file where it finds none; it reads this one instead, from memory.
  // A server of the same user takes the client by its credentials, not the cookie.
  const int fd = memfd_create("lumatrel-pulse-cookie", MFD_CLOEXEC);
  if (fd < 0) return;
  const std::vector<uint8_t> cookie(256, 0);
  if (write(fd, cookie.data(), cookie.size()) != static_cast<ssize_t>(cookie.size())) {
    close(fd);
    return;
  }
  setenv("PULSE_COOKIE", ("/proc/self/fd/" + std::to_string(fd)).c_str(), 1);
}

int SoundCapture::Start(const ListenChoice& choice, int rate, std::string* why) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *why = std::string("cannot listen: ") + std::strerror(errno);
    return -1;
  }
  // The capture never waits on the program: what a full pipe has no room for is dropped.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  shared_->Set(&shared_->label,
               "listening to " + (choice.playing ? std::string("what is playing") : choice.word));
  auto recorder = std::make_shared<Recorder>(shared_, choice, rate, fds[1]);
  try {
    std::thread([recorder] { recorder->Run(); }).detach();
  } catch (const std::system_error& e) {
    close(fds[0]);
    close(fds[1]);
    *why = std::string("cannot listen: ") + e.what();
    return -1;
  }
  return fds[0];
}

void SoundCapture::Stop() {
  std::unique_lock<std::mutex> lock(shared_->mu);
  shared_->quit.store(true);
  if (shared_->loop != nullptr) pa_mainloop_wakeup(shared_->loop);
  // A server that hangs holds nothing up: the thread is given a moment, then left to end.
  shared_->ended.wait_for(lock, std::chrono::milliseconds(300),
                          [this] { return shared_->done || shared_->loop == nullptr; });
}

uint32_t SoundCapture::changes() const {
  return shared_->changes.load();
}

std::string SoundCapture::label() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->label;
}

std::string SoundCapture::note() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->note;
}

bool SoundCapture::plays_into_itself() const {
  std::lock_guard<std::mutex> lock(shared_->mu);
  return shared_->loops;
}

}  // namespace platform
