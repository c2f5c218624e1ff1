#include "platform/hosts/browser/browser_host.h"

#include <algorithm>
#include <cmath>

#include "platform/console/crt.h"
#include "platform/console/keyboard_buffer.h"
#include "platform/graph/framebuffer.h"
#include "platform/hosts/browser/page.h"
#include "platform/keyboard/pc_keyboard.h"
#include "platform/program_end.h"

namespace platform {

namespace {

// How long one rest lasts while the program waits for a key or for data. Everything it waits
// for (a key, data, the stop button, a hold let go) wakes it earlier, so a long rest costs no
// answer and lets the page sleep at the prompt and in the pause.
constexpr int kIdleSliceMs = 1000;
// A wait for data this long is told in the title.
constexpr double kNoticeWaitMs = 500;

// What typing one byte of a name delivers: the US key that types it, Enter, Esc and Backspace
// for their control characters, or else the byte itself as an ordinary keystroke (the PC's
// bytes of a name beyond ASCII: "é" is 0x82, one character on its screen as on the page).
KeyEvent TypedEvent(char c) {
  if (auto typed = UsKeyForChar(c)) return BiosKeyEvent(typed->key, {.shift = typed->shift});
  if (c == '\r') return BiosKeyEvent(PcKey::kEnter, {});
  if (c == '\x1b') return BiosKeyEvent(PcKey::kEsc, {});
  if (c == '\b') return BiosKeyEvent(PcKey::kBackspace, {});
  KeyEvent event;
  event.kind = KeyEvent::Kind::kKeystroke;
  event.stroke = {static_cast<uint8_t>(c), 0};
  return event;
}

}  // namespace

BrowserHost::BrowserHost(BrowserScript script) : script_(std::move(script)) {
  std::sort(script_.holds.begin(), script_.holds.end());
}

void BrowserHost::TextClear() {
  TextWrite("\x1b[H\x1b[2J");
}

void BrowserHost::TextWrite(std::string_view bytes) {
  lumatrel_page_text(bytes.data(), static_cast<int>(bytes.size()));
}

void BrowserHost::TextMoveCursor(int row, int col) {
  std::string seq = "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  TextWrite(seq);
}

void BrowserHost::Type(std::string_view text) {
  typed_.erase(typed_.begin(), typed_.begin() + static_cast<std::ptrdiff_t>(typed_next_));
  typed_next_ = 0;
  for (char c : Cp437FromUtf8(text)) typed_.push_back(TypedEvent(c));
  TakeTyped();
}

void BrowserHost::Press(const KeyEvent& event) {
  // Behind text still being typed, so keys come in the order the page sent them.
  if (typed_next_ < typed_.size()) {
    typed_.push_back(event);
    return;
  }
  PushKeyEvent(event);
}

void BrowserHost::TakeTyped() {
  while (typed_next_ < typed_.size() && KeyBufferHasRoom()) PushKeyEvent(typed_[typed_next_++]);
}

// The canvas takes RGBA bytes; the page puts them there as they stand, with no work of its own.
void BrowserHost::Present(int first_row, int rows) {
  if (rgba_.empty()) {
    rgba_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    for (size_t i = 0; i < kPalette.size(); ++i) {
      const uint32_t rgb = kPalette[i];
      // Bytes R, G, B, A in memory: a little-endian word reads A, B, G, R.
      colours_[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
    }
  }
  const size_t begin = static_cast<size_t>(first_row) * kScreenWidth;
  const size_t end = begin + static_cast<size_t>(rows) * kScreenWidth;
  const uint8_t* pixels = Screen.pixels.data();
  for (size_t i = begin; i < end; ++i) rgba_[i] = colours_[pixels[i] & 15];
  lumatrel_page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), first_row, rows);
}

void BrowserHost::PresentIfChanged() {
  if (!graphics_open_ || !ScreenChanged) return;
  // Only the rows from the first marked band to the last go to the canvas.
  int first = -1;
  int last = -1;
  for (int band = 0; band < kBands; ++band) {
    if (!Screen.BandDrawn(band)) continue;
    if (first < 0) first = band;
    last = band;
  }
  if (first >= 0) {
    Present(first * kBandRows, (last - first + 1) * kBandRows);
  }
  Screen.ClearMarks();
  ScreenChanged = false;
}

void BrowserHost::ShowFrame() {
  // The picture goes on the canvas, then the browser has its thread for a moment: it shows the
  // canvas at its next frame and handles the page's events (keys, files, the microphone). A
  // loop that rests for its pace gives the browser its thread often enough: each wake-up costs
  // the page more than the passes between them.
  PresentIfChanged();
  const int64_t now = PageNs(lumatrel_page_now());
  if (now - last_rest_ns_ >= frames_.period_ns()) PageWait(0, false, false);
  frames_.Shown(now);
}

// A frame that falls due waits for a sweep end's Delay (by `slack_ns`) before the clock shows it.
void BrowserHost::FrameIfDue(int64_t slack_ns) {
  if (frames_.Due(PageNs(lumatrel_page_now()), slack_ns)) ShowFrame();
}

void BrowserHost::PollKeys() {
  if (typed_next_ < typed_.size()) TakeTyped();
  if (loop_.PollReadsClock()) FrameIfDue(FrameSchedule::kLateFrameNs);
}

void BrowserHost::PageWait(int ms, bool wake_on_news, bool release) {
  sound_.Flush(release);
  ShowStrip();
  lumatrel_page_wait(ms, wake_on_news ? 1 : 0);
  last_rest_ns_ = PageNs(lumatrel_page_now());
}

// The program waited (the pause, a sweep end's wait, data, a hold): the pace goes on from now.
void BrowserHost::WaitEnded() {
  const int64_t now = PageNs(lumatrel_page_now());
  frames_.NotBefore(now);
  pace_.pacer().Restart(now);
}

void BrowserHost::IdleWait() {
  if (loop_.LoopRunsOn()) {
    FrameIfDue(FrameSchedule::kLateFrameNs);
    return;
  }
  PresentIfChanged();
  // In graphics the program waits for a key only in its pause: the title and strip say so.
  if (loop_started_ && graphics_open_) SetPaused(true);
  PageWait(kIdleSliceMs, true);
  WaitEnded();
}

void BrowserHost::SetPaused(bool paused) {
  if (title_.paused() == paused) return;
  title_.SetPaused(paused);
  ShowTitle();
}

void BrowserHost::Delay(unsigned ms) {
  // The pause ends with the sweep end's wait that follows it.
  if (title_.paused()) SetPaused(false);
  // A sweep end: the picture holds a whole sweep, the best moment for a frame that is due.
  if (ms == 0) {
    FrameIfDue(0);
    return;
  }
  PresentIfChanged();
  PageWait(static_cast<int>(ms), false);
  WaitEnded();
}

bool BrowserHost::OpenGraphics() {
  if (!lumatrel_page_show_graphics(1)) return false;
  graphics_open_ = true;
  // A picture every refresh, or every other (third...) one on a faster display: the trace moves
  // faster than the eye follows at any pace, and each picture costs the page a copy and a
  // composite.
  const double hz = lumatrel_page_refresh_hz();
  // The refresh rate is measured, a little off: a tenth over the most is still that.
  const double every = std::max(1.0, std::ceil(hz / (kMostFramesPerSecond * 1.1)));
  frames_.Start(PageNs(1000.0 * every / hz), PageNs(lumatrel_page_now()));
  ShowTitle();
  return true;
}

void BrowserHost::CloseGraphics() {
  PresentIfChanged();
  graphics_open_ = false;
  lumatrel_page_show_graphics(0);
}

void BrowserHost::WaitReadable(int fd) {
  // The page's files are in memory and always readable; only standard input, the microphone,
  // has to wait for data.
  if (fd != 0) return;
  if (!mic_started_) {
    mic_started_ = true;
    lumatrel_page_mic_start();
  }
  // The microphone's data comes in small blocks, each a wake-up: the picture is shown at the
  // frame rate, not at every block.
  if (lumatrel_page_mic_readable()) return;
  const double started = lumatrel_page_now();
  while (!lumatrel_page_mic_readable() && !BreakRaised()) {
    const double now = lumatrel_page_now();
    if (frames_.Due(PageNs(now))) {
      PresentIfChanged();
      frames_.NextAt(PageNs(now) + frames_.period_ns());
    }
    if (!title_.waiting_for_data() && now - started > kNoticeWaitMs) {
      // A silent microphone: the title says why nothing moves.
      title_.SetWaitingForData(true);
      ShowTitle();
    }
    PageWait(kIdleSliceMs, true);
  }
  if (title_.waiting_for_data()) {
    title_.SetWaitingForData(false);
    ShowTitle();
  }
  WaitEnded();
}

void BrowserHost::LoopStarts() {
  loop_started_ = true;
  if (script_.max_passes == 0) throw HostStop{HostStop::Reason::kPasses};
}

void BrowserHost::Hold(long pass) {
  PresentIfChanged();
  held_ = true;
  lumatrel_page_held(pass);
  while (held_) PageWait(kIdleSliceMs, true);
  WaitEnded();
}

void BrowserHost::PassStarts() {
  if (script_.max_passes >= 0 && passes_started_ >= script_.max_passes)
    throw HostStop{HostStop::Reason::kPasses};
  ++passes_started_;
  if (title_.paused()) SetPaused(false);
  loop_.PassStarts();
  while (next_hold_ < script_.holds.size() && script_.holds[next_hold_] <= passes_started_) {
    ++next_hold_;
    Hold(passes_started_);
  }
  if (pace_.pacer().PassStarts()) KeepPace();
}

}  // namespace platform
