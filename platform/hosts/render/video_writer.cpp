#include "platform/hosts/render/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/hosts/render/palette_picture.h"

namespace platform {

namespace {

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// `what` as a view: a literal made into a string at each call would be copied in by 16-byte
// pieces, and lintian reads the pieces as misspelt words ("containe").
bool Fail(std::string* why, std::string_view what, int error) {
  *why = std::string(what) + ": " + ErrorText(error);
  return false;
}

}  // namespace

int TrackRate(const ContainerChoice& choice, int64_t pace) {
  if (choice.lossless && pace <= kHighestFlacRate) return static_cast<int>(pace);
  return kLossyRate;
}

struct VideoWriter::Codecs {
  VideoSettings settings{};
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  // Two pictures: the loop lays the next while the encoder takes the last.
  std::array<AVFrame*, 2> pictures{};
  std::array<std::array<uint8_t, kBands>, 2> unpainted{};  // bands drawn since each was laid
  std::array<bool, 2> busy{};                              // handed to the encoder, not yet taken
  int next_picture = 0;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  SwrContext* resampler = nullptr;
  AVAudioFifo* fifo = nullptr;
  std::optional<PalettePicture> palette;
  bool header_written = false;

  // The encoder's own thread, so the program runs on while a frame is encoded. It takes tasks in
  // order; the first failure is kept and the tasks after it are dropped.
  struct Task {
    enum class Kind { kFrame, kSound, kFinish, kQuit } kind;
    int picture = 0;
    std::vector<uint8_t> samples;
  };
  std::thread worker;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Task> tasks;
  bool failed = false;
  std::string failure;

  void Post(Task task) {
    {
      std::lock_guard<std::mutex> hold(lock);
      tasks.push_back(std::move(task));
    }
    changed.notify_all();
  }
  void Work();
  bool Do(Task& task, std::string* why);
  bool EncodeSound(const uint8_t* samples, size_t n, std::string* why);
  bool Queue(uint8_t* const* samples, int n, std::string* why);
  bool FlushResampler(std::string* why);
  bool FinishFile(std::string* why);
  int64_t sound_pts = 0;
  int64_t samples_in = 0;   // the track's samples, at the pace's rate
  int64_t samples_out = 0;  // those into the FIFO, at the codec's rate
  int audio_frame_size = 0;
  std::string description;

  ~Codecs() {
    if (worker.joinable()) {
      Post({Task::Kind::kQuit, 0, {}});
      worker.join();
    }
    if (format && format->pb && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    for (AVFrame*& picture : pictures) av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    swr_free(&resampler);
    if (fifo) av_audio_fifo_free(fifo);
  }

  // Every packet the encoder has ready, into the file (nullptr frame: the encoder's end).
  bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string* why) {
    int error = avcodec_send_frame(codec, frame);
    if (error < 0) return Fail(why, "encoding failed", error);
    for (;;) {
      error = avcodec_receive_packet(codec, packet);
      if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
      if (error < 0) return Fail(why, "encoding failed", error);
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      error = av_interleaved_write_frame(format, packet);
      if (error < 0) return Fail(why, "writing failed", error);
    }
  }

  bool OpenVideo(std::string* why);
  bool OpenAudio(std::string* why);
  bool SendSound(bool last, std::string* why);
};

bool VideoWriter::Codecs::OpenVideo(std::string* why) {
  const ContainerChoice& choice = settings.container;
  const AVCodec* codec = avcodec_find_encoder_by_name(choice.video);
  if (!codec) {
    *why = std::string("this FFmpeg has no '") + choice.video + "' encoder";
    if (*choice.alternative) *why += std::string("; try ") + choice.alternative;
    return false;
  }
  video_stream = avformat_new_stream(format, nullptr);
  video = avcodec_alloc_context3(codec);
  if (!video_stream || !video) return Fail(why, "no memory", AVERROR(ENOMEM));
  PalettePicture::Planes planes = PalettePicture::Planes::kYuv;
  int chroma_shift = 0;
  const char* summary = "";
  if (choice.lossless) {
    // FFV1 in RGB: every pixel the palette's colour exactly.
    video->pix_fmt = AV_PIX_FMT_BGR0;
    planes = PalettePicture::Planes::kBgr0;
    summary = "FFV1 RGB lossless";
  } else {
    // Halved colour planes (4:2:0), the only ones every player and hardware decoder takes. At
    // an even scale a screen pixel covers whole 2x2 blocks, so they lose nothing; at an odd one
    // a colour edge blends over one picture pixel.
    chroma_shift = 1;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->color_range = AVCOL_RANGE_MPEG;
    video->colorspace = AVCOL_SPC_BT709;
    video->color_primaries = AVCOL_PRI_BT709;
    video->color_trc = AVCOL_TRC_BT709;
  }
  palette.emplace(settings.scale, planes, chroma_shift);
  video->width = palette->width();
  video->height = palette->height();
  video->time_base = AVRational{1, settings.fps};
  video->framerate = AVRational{settings.fps, 1};
  video->sample_aspect_ratio = AVRational{1, 1};
  video->gop_size = settings.fps * 4;
  video->thread_count = 0;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  const std::string name = choice.video;
  if (name == "libx264") {
    // 16 flat colours and one-pixel lines, the sweeps new in every frame: a low crf keeps the
    // edges free of ringing, no deblocking keeps them sharp, and the fastest preset (with CABAC
    // back on, a quarter fewer bytes for little time) keeps a minute of 1280x960 at 60 fps
    // rendering well ahead of real time; the slower presets cost 2 to 4 times the time here.
    av_dict_set(&options, "preset", "ultrafast", 0);
    av_dict_set(&options, "crf", "16", 0);
    av_dict_set(&options, "x264-params", "cabac=1", 0);
    // Six frame threads at most: x264's own choice here (1.5 a core, 22 on 15 cores) kept most
    // of them waiting on each other, and a minute took 9-11 s where six take 3.
    const unsigned cores = std::thread::hardware_concurrency();
    video->thread_count = static_cast<int>(std::clamp(cores, 1u, 6u));
    summary = "H.264 yuv420p crf 16";
  } else if (name == "libvpx-vp9") {
    av_dict_set(&options, "crf", "20", 0);
    av_dict_set(&options, "b", "0", 0);
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "row-mt", "1", 0);
    summary = "VP9 yuv420p crf 20";
  } else if (name == "ffv1") {
    av_dict_set(&options, "level", "3", 0);
    // Slices are coded on threads of their own: 4 kept a minute of 1280x960 at 4.3-4.8x real
    // time, 12 at 9x (15 cores; more gained nothing), for a tenth more bytes.
    av_dict_set(&options, "slices", "12", 0);
  }
  int error = avcodec_open2(video, codec, &options);
  av_dict_free(&options);
  if (error < 0) return Fail(why, std::string("the '") + choice.video + "' encoder refused", error);
  error = avcodec_parameters_from_context(video_stream->codecpar, video);
  if (error < 0) return Fail(why, "stream setup failed", error);
  video_stream->time_base = video->time_base;
  video_stream->avg_frame_rate = video->framerate;
  for (AVFrame*& picture : pictures) {
    picture = av_frame_alloc();
    if (!picture) return Fail(why, "no memory", AVERROR(ENOMEM));
    picture->format = video->pix_fmt;
    picture->width = video->width;
    picture->height = video->height;
    error = av_frame_get_buffer(picture, 0);
    if (error < 0) return Fail(why, "no memory for the picture", error);
  }
  for (auto& bands : unpainted) bands.fill(1);  // each is laid whole the first time
  description = summary;
  return true;
}

bool VideoWriter::Codecs::OpenAudio(std::string* why) {
  const ContainerChoice& choice = settings.container;
  const AVCodec* codec = avcodec_find_encoder_by_name(choice.audio);
  if (!codec) {
    *why = std::string("this FFmpeg has no '") + choice.audio + "' encoder";
    if (*choice.alternative) *why += std::string("; try ") + choice.alternative;
    return false;
  }
  audio_stream = avformat_new_stream(format, nullptr);
  audio = avcodec_alloc_context3(codec);
  if (!audio_stream || !audio) return Fail(why, "no memory", AVERROR(ENOMEM));
  const std::string name = choice.audio;
  const int rate = TrackRate(choice, settings.sound_rate);
  audio->sample_rate = rate;
  audio->time_base = AVRational{1, rate};
  av_channel_layout_default(&audio->ch_layout, 1);
  if (name == "flac") {
    audio->sample_fmt = AV_SAMPLE_FMT_S16;
  } else if (name == "libopus") {
    audio->sample_fmt = AV_SAMPLE_FMT_S16;
    audio->bit_rate = kLossyBitRate;
  } else {
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->bit_rate = kLossyBitRate;
  }
  if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  // The native AAC encoder's fast coder: its default search took twice the time of the picture.
  if (name == "aac") av_dict_set(&options, "aac_coder", "fast", 0);
  int error = avcodec_open2(audio, codec, &options);
  av_dict_free(&options);
  if (error < 0) return Fail(why, std::string("the '") + choice.audio + "' encoder refused", error);
  error = avcodec_parameters_from_context(audio_stream->codecpar, audio);
  if (error < 0) return Fail(why, "stream setup failed", error);
  audio_stream->time_base = audio->time_base;
  audio_frame_size = audio->frame_size > 0 ? audio->frame_size : 4096;
  // Opus's packets start its decoder's warm-up (the pre-skip) before the first sample, which
  // leaves the first at a negative time; WebM then shifts every stream to 0, the picture after
  // the sound. Counted from the warm-up instead, the first packet is at 0 and the codec delay
  // the file records takes the warm-up off: the first sample and the first frame both at 0.
  if (name == "libopus") sound_pts = audio->initial_padding;

  AVChannelLayout mono{};
  av_channel_layout_default(&mono, 1);
  error = swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, rate, &mono,
                              AV_SAMPLE_FMT_U8, static_cast<int>(settings.sound_rate), 0, nullptr);
  if (error < 0 || (error = swr_init(resampler)) < 0) return Fail(why, "sound setup failed", error);
  fifo = av_audio_fifo_alloc(audio->sample_fmt, 1, audio_frame_size * 4);
  sound = av_frame_alloc();
  if (!fifo || !sound) return Fail(why, "no memory", AVERROR(ENOMEM));
  const char* label = name == "flac" ? "FLAC" : name == "libopus" ? "Opus" : "AAC";
  description += std::string(", ") + label + " " + std::to_string(rate) + " Hz";
  if (audio->bit_rate > 0 && !choice.lossless) {
    description += " " + std::to_string(audio->bit_rate / 1000) + " kb/s";
  }
  if (rate != settings.sound_rate) {
    description += " resampled from " + std::to_string(settings.sound_rate) + " Hz";
  }
  return true;
}

// Whole codec frames out of the FIFO (and, at the end, what is left).
bool VideoWriter::Codecs::SendSound(bool last, std::string* why) {
  while (av_audio_fifo_size(fifo) >= audio_frame_size || (last && av_audio_fifo_size(fifo) > 0)) {
    const int n = std::min(av_audio_fifo_size(fifo), audio_frame_size);
    av_frame_unref(sound);
    sound->nb_samples = n;
    sound->format = audio->sample_fmt;
    sound->sample_rate = audio->sample_rate;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    int error = av_frame_get_buffer(sound, 0);
    if (error < 0) return Fail(why, "no memory for the sound", error);
    av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), n);
    sound->pts = sound_pts;
    sound_pts += n;
    if (!Send(audio, audio_stream, sound, why)) return false;
  }
  return true;
}

VideoWriter::VideoWriter() : c_(std::make_unique<Codecs>()) {}
VideoWriter::~VideoWriter() = default;

bool VideoWriter::Open(const std::string& path, const VideoSettings& settings, std::string* why) {
  c_->settings = settings;
  av_log_set_level(AV_LOG_ERROR);
  int error =
      avformat_alloc_output_context2(&c_->format, nullptr, settings.container.format, path.c_str());
  if (error < 0 || !c_->format) return Fail(why, "no such container", error);
  c_->packet = av_packet_alloc();
  if (!c_->packet) return Fail(why, "no memory", AVERROR(ENOMEM));
  if (!c_->OpenVideo(why) || !c_->OpenAudio(why)) return false;
  error = avio_open(&c_->format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (error < 0) return Fail(why, "cannot create " + path, error);
  AVDictionary* options = nullptr;
  // MP4 and MOV: the index at the front, so a page can play the file while it loads.
  if (std::strcmp(settings.container.format, "mp4") == 0 ||
      std::strcmp(settings.container.format, "mov") == 0) {
    av_dict_set(&options, "movflags", "+faststart", 0);
  }
  error = avformat_write_header(c_->format, &options);
  av_dict_free(&options);
  if (error < 0) return Fail(why, "cannot write " + path, error);
  c_->header_written = true;
  c_->worker = std::thread([this] { c_->Work(); });
  return true;
}

bool VideoWriter::Frame(int64_t n, Framebuffer& screen, std::string* why) {
  Codecs& c = *c_;
  const int p = c.next_picture;
  c.next_picture ^= 1;
  {
    std::unique_lock<std::mutex> hold(c.lock);
    c.changed.wait(hold, [&] { return !c.busy[p] || c.failed; });
    if (c.failed) {
      *why = c.failure;
      return false;
    }
  }
  for (int band = 0; band < kBands; ++band) {
    if (!screen.BandDrawn(band)) continue;
    c.unpainted[0][band] = 1;
    c.unpainted[1][band] = 1;
  }
  screen.ClearMarks();
  // The encoder keeps no hold on a picture it has taken; this only makes sure.
  const int error = av_frame_make_writable(c.pictures[p]);
  if (error < 0) return Fail(why, "no memory for the picture", error);
  c.palette->Paint(screen, c.unpainted[p], c.pictures[p]->data, c.pictures[p]->linesize);
  c.unpainted[p].fill(0);
  c.pictures[p]->pts = n;
  {
    std::lock_guard<std::mutex> hold(c.lock);
    c.busy[p] = true;
  }
  c.Post({Codecs::Task::Kind::kFrame, p, {}});
  return true;
}

bool VideoWriter::Sound(const uint8_t* samples, size_t n, std::string* why) {
  {
    std::lock_guard<std::mutex> hold(c_->lock);
    if (c_->failed) {
      *why = c_->failure;
      return false;
    }
  }
  c_->Post({Codecs::Task::Kind::kSound, 0, std::vector<uint8_t>(samples, samples + n)});
  return true;
}

bool VideoWriter::Finish(std::string* why) {
  if (!c_->worker.joinable()) return true;
  c_->Post({Codecs::Task::Kind::kFinish, 0, {}});
  c_->worker.join();
  if (c_->failed) *why = c_->failure;
  return !c_->failed;
}

void VideoWriter::Codecs::Work() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return !tasks.empty(); });
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    std::string why;
    const bool skip = failed;  // written by this thread only
    const bool ok = skip || task.kind == Task::Kind::kQuit || Do(task, &why);
    {
      std::lock_guard<std::mutex> hold(lock);
      if (task.kind == Task::Kind::kFrame) busy[task.picture] = false;
      if (!ok) {
        failed = true;
        failure = why;
      }
    }
    changed.notify_all();
    if (task.kind == Task::Kind::kFinish || task.kind == Task::Kind::kQuit) return;
  }
}

bool VideoWriter::Codecs::Do(Task& task, std::string* why) {
  switch (task.kind) {
    case Task::Kind::kFrame:
      return Send(video, video_stream, pictures[task.picture], why);
    case Task::Kind::kSound:
      return EncodeSound(task.samples.data(), task.samples.size(), why);
    case Task::Kind::kFinish:
      return FinishFile(why);
    case Task::Kind::kQuit:
      return true;
  }
  return true;
}

bool VideoWriter::Codecs::EncodeSound(const uint8_t* samples, size_t n, std::string* why) {
  const int count = static_cast<int>(n);
  const int room = swr_get_out_samples(resampler, count);
  std::vector<uint8_t> converted(static_cast<size_t>(room) *
                                 static_cast<size_t>(av_get_bytes_per_sample(audio->sample_fmt)));
  uint8_t* out[1] = {converted.data()};
  const uint8_t* in[1] = {samples};
  const int got = swr_convert(resampler, out, room, in, count);
  if (got < 0) return Fail(why, "sound conversion failed", got);
  samples_in += count;
  if (!Queue(out, got, why)) return false;
  return SendSound(false, why);
}

bool VideoWriter::Codecs::Queue(uint8_t* const* samples, int n, std::string* why) {
  if (n > 0 &&
      av_audio_fifo_write(fifo, reinterpret_cast<void**>(const_cast<uint8_t**>(samples)), n) < n) {
    return Fail(why, "no memory for the sound", AVERROR(ENOMEM));
  }
  samples_out += std::max(n, 0);
  return true;
}

// The resampler's tail, then the track cut or filled with silence to its own length at the
// codec's rate: far above the pace (48000 from 1 a second) the resampler keeps back the last
// second or so, and the sound would end before the picture.
bool VideoWriter::Codecs::FlushResampler(std::string* why) {
  const size_t bytes = static_cast<size_t>(av_get_bytes_per_sample(audio->sample_fmt));
  std::vector<uint8_t> converted(static_cast<size_t>(audio_frame_size) * bytes);
  uint8_t* out[1] = {converted.data()};
  const int64_t want = av_rescale(samples_in, audio->sample_rate, settings.sound_rate);
  for (;;) {
    const int got = swr_convert(resampler, out, audio_frame_size, nullptr, 0);
    if (got < 0) return Fail(why, "sound conversion failed", got);
    if (got == 0) break;
    const int keep = static_cast<int>(std::clamp<int64_t>(want - samples_out, 0, got));
    if (!Queue(out, keep, why)) return false;
  }
  // Silence (the rest level in every format but unsigned 8-bit) up to the track's length.
  std::fill(converted.begin(), converted.end(), 0);
  while (samples_out < want) {
    const int n = static_cast<int>(std::min<int64_t>(want - samples_out, audio_frame_size));
    if (!Queue(out, n, why)) return false;
  }
  // The resampler's filter may run a few samples past the track's end before the flush.
  if (samples_out > want) {
    const int extra =
        static_cast<int>(std::min<int64_t>(samples_out - want, av_audio_fifo_size(fifo)));
    const int kept = av_audio_fifo_size(fifo) - extra;
    std::vector<uint8_t> held(static_cast<size_t>(std::max(kept, 1)) * bytes);
    uint8_t* hold[1] = {held.data()};
    av_audio_fifo_read(fifo, reinterpret_cast<void**>(hold), kept);
    av_audio_fifo_reset(fifo);
    av_audio_fifo_write(fifo, reinterpret_cast<void**>(hold), kept);
    samples_out -= extra;
  }
  return true;
}

bool VideoWriter::Codecs::FinishFile(std::string* why) {
  // What the resampler still holds, then the encoders' ends.
  if (!FlushResampler(why) || !SendSound(true, why)) return false;
  if (!Send(video, video_stream, nullptr, why)) return false;
  if (!Send(audio, audio_stream, nullptr, why)) return false;
  const int error = av_write_trailer(format);
  header_written = false;
  if (error < 0) return Fail(why, "cannot finish the file", error);
  const int closed = avio_closep(&format->pb);
  if (closed < 0) return Fail(why, "cannot finish the file", closed);
  return true;
}

std::string VideoWriter::Description() const {
  return c_->description;
}

}  // namespace platform
