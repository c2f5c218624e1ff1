#include "platform/hosts/render/render_run.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "platform/graph/framebuffer.h"
#include "platform/hosts/render/container_choice.h"
#include "platform/hosts/render/key_script.h"
#include "platform/hosts/render/render_endings.h"
#include "platform/hosts/render/render_host.h"
#include "platform/hosts/render/render_progress.h"
#include "platform/hosts/render/video_writer.h"
#include "platform/program_end.h"

namespace platform {

namespace {

class Clock {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class WriterOutput : public RenderOutput {
 public:
  WriterOutput(VideoWriter& writer, ProgressLine& progress, const Clock& clock)
      : writer_(writer), progress_(progress), clock_(clock) {}
  void SetHost(const RenderHost* host) { host_ = host; }

  // A write that fails (a full disk, say) stops the program's run as the host's stop; after
  // the run, once the track's end is written, it is only noted, and what follows is skipped.
  void Frame(int64_t n, Framebuffer& picture) override {
    if (failed_) return;
    if (!writer_.Frame(n, picture, &why_)) return Fail();
    progress_.Update({n + 1, host_->SecondsDone(), host_->ExpectedSeconds(), clock_.Seconds()});
  }
  void Sound(const uint8_t* samples, size_t n) override {
    if (failed_) return;
    if (!writer_.Sound(samples, n, &why_)) Fail();
  }
  void RunOver() { run_over_ = true; }
  bool failed() const { return failed_; }
  const std::string& why() const { return why_; }

 private:
  void Fail() {
    failed_ = true;
    if (!run_over_) throw HostStop{HostStop::Reason::kOutputFailed};
  }

  VideoWriter& writer_;
  ProgressLine& progress_;
  const Clock& clock_;
  const RenderHost* host_ = nullptr;
  bool failed_ = false;
  bool run_over_ = false;
  std::string why_;
};

int Complain(const std::string& message, int status) {
  std::fprintf(stderr, "lumatrel: %s\n", message.c_str());
  return status;
}

// The keys of --keys, or a status to end with. At most kLongestKeyScript bytes are read: the
// script may be anything that opens (/dev/zero, a video, a folder).
std::variant<std::vector<TimedKey>, int> ReadKeys(const std::string& path) {
  if (path.empty()) return std::vector<TimedKey>{};
  const auto cannot = [&](int error) {
    return Complain("cannot read the key script '" + path + "': " + std::strerror(error), 1);
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cannot(errno);
  std::string text;
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  while (error == 0 && text.size() <= kLongestKeyScript) {
    char block[65536];
    const size_t want = std::min(sizeof block, kLongestKeyScript + 1 - text.size());
    const ssize_t got = ::read(fd, block, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    text.append(block, static_cast<size_t>(got));
  }
  ::close(fd);
  if (error != 0) return cannot(error);
  if (text.size() > kLongestKeyScript) {
    return Complain("key script '" + path + "' is longer than " +
                        std::to_string(kLongestKeyScript >> 20) +
                        " MB: refused (a script is lines of SECONDS:KEY)",
                    64);
  }
  auto parsed = ParseKeyScript(text);
  if (auto* failed = std::get_if<KeyScriptError>(&parsed)) {
    return Complain("key script '" + path + "', " + failed->message, 64);
  }
  return std::get<std::vector<TimedKey>>(std::move(parsed));
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The video is written beside OUT under a name of its own and takes OUT's name only when it is
// finished: a render that fails early leaves OUT as it was.
std::string MakePartFile(const std::string& out, std::string* why) {
  std::string name = out + ".XXXXXX.part";
  const int fd = ::mkstemps(name.data(), 5);
  if (fd < 0) {
    *why = std::strerror(errno);
    return "";
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  return name;
}

// Whether FILE ("" standard input) is a terminal: the render's clock would stop in its first
// read for as long as nobody types, and lines typed there are no recording.
bool ReadsATerminal(const std::string& file) {
  if (file.empty()) return ::isatty(STDIN_FILENO) == 1;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  return terminal;
}

const char* StopText(HostStop::Reason reason) {
  switch (reason) {
    case HostStop::Reason::kLength:
      return "at the length asked for";
    case HostStop::Reason::kEndOfData:
      return "a second after the end of the data";
    case HostStop::Reason::kWaiting:
      return "a second into a wait for a key the script lacks";
    case HostStop::Reason::kInterrupted:
      return "stopped by the user";
    case HostStop::Reason::kPasses:
    case HostStop::Reason::kOutputFailed:
      break;
  }
  return "";
}

}  // namespace

bool RenderAvailable() {
  return true;
}

int RenderProgram(const RenderSettings& settings, void (*entry)()) {
  const auto container = ChooseContainer(settings.out);
  if (!container) {
    return Complain("'" + settings.out + "': unknown container; name it " + KnownEndings(), 64);
  }
  if (const std::string beyond = BeyondPlayableLevel(*container, settings.scale, settings.fps);
      !beyond.empty()) {
    return Complain("'" + settings.out + "': " + beyond, 64);
  }
  auto keys = ReadKeys(settings.keys);
  if (const int* status = std::get_if<int>(&keys)) return *status;
  if (!settings.file.empty() && SameFile(settings.out, settings.file)) {
    return Complain("'" + settings.out + "' is FILE itself; render to another name", 64);
  }

  if (ReadsATerminal(settings.file)) {
    return Complain(
        std::string(settings.file.empty() ? "standard input" : "'" + settings.file + "'") +
            " is a terminal: a render takes its data from a file or a pipe",
        64);
  }

  struct stat out_stat {};
  if (::stat(settings.out.c_str(), &out_stat) == 0 && S_ISDIR(out_stat.st_mode)) {
    return Complain("cannot write '" + settings.out + "': " + std::strerror(EISDIR), 1);
  }
  std::string why;
  CatchRenderEndings();
  // Held while the file is made, so no signal can come between its making and its noting.
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  const std::string part = MakePartFile(settings.out, &why);
  if (!part.empty()) SetUnfinishedFile(part.c_str());
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (part.empty()) return Complain("cannot write '" + settings.out + "': " + why, 1);
  VideoWriter writer;
  if (!writer.Open(part, {*container, settings.scale, settings.fps, settings.pace}, &why)) {
    ::unlink(part.c_str());
    return Complain("cannot render to '" + settings.out + "': " + why, 1);
  }

  if (container->lossless && TrackRate(*container, settings.pace) != settings.pace) {
    std::fprintf(stderr,
                 "lumatrel: FLAC holds at most %lld samples a second: the sound of pace %lld is "
                 "resampled to %d Hz, not kept sample for sample\n",
                 static_cast<long long>(kHighestFlacRate), static_cast<long long>(settings.pace),
                 TrackRate(*container, settings.pace));
  }

  Clock clock;
  ProgressLine progress(stderr);
  WriterOutput output(writer, progress, clock);
  RenderHost host(settings, std::get<std::vector<TimedKey>>(std::move(keys)), output, RenderBreak(),
                  RenderBreakFd());
  output.SetHost(&host);
  InstallHost(&host);

  const RunEnd end = RunProgram(entry);
  const bool by_program = end.by_program;
  int status = end.code & 0xFF;
  std::string ending = "when the program ended";
  if (end.stop) {
    ending = StopText(*end.stop);
    if (*end.stop == HostStop::Reason::kInterrupted) status = 255;
  }
  output.RunOver();
  if (!output.failed()) host.Finish();
  if (output.failed()) {
    progress.Clear();
    ::unlink(part.c_str());
    return Complain("cannot write '" + settings.out + "': " + output.why(), 1);
  }
  InstallHost(nullptr);
  progress.Clear();

  // The program ended before its first frame (FILE not found, say): its own report said why.
  if (host.FramesDone() == 0 && by_program && status != 0) {
    ::unlink(part.c_str());
    return status;
  }
  if (!writer.Finish(&why) || ::rename(part.c_str(), settings.out.c_str()) != 0) {
    if (why.empty()) why = std::strerror(errno);
    ::unlink(part.c_str());
    return Complain("cannot write '" + settings.out + "': " + why, 1);
  }
  SetUnfinishedFile(nullptr);
  const double wall = clock.Seconds();
  const double seconds = host.SecondsDone();
  char line[512];
  std::snprintf(line, sizeof line,
                "%s: %lld frames, %.2f s (%s), ended %s; rendered in %.1f s, %.1fx real time",
                settings.out.c_str(), static_cast<long long>(host.FramesDone()), seconds,
                writer.Description().c_str(), ending.c_str(), wall,
                wall > 0 ? seconds / wall : 0.0);
  std::fprintf(stderr, "lumatrel: %s\n", line);
  return status;
}

}  // namespace platform
