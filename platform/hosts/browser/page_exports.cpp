// What the page hands the program: key presses, typed text, the stop button, the seek bar, the
// end of a hold.
// The page calls these only while the program waits (the browser's thread is then the page's),
// so they act on the keyboard buffer directly.
#include <emscripten/emscripten.h>

#include "platform/console/keyboard_buffer.h"
#include "platform/hosts/browser/browser_host.h"
#include "platform/hosts/browser/dom_keys.h"
#include "platform/keyboard/host_keys.h"

namespace {

enum PageMods { kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8, kRepeat = 16 };
// What the page does with the key afterwards.
enum Taken { kNotOurs = 0, kTaken = 1, kFullScreen = 2, kStrip = 3 };

}  // namespace

extern "C" {

// A keydown: KeyboardEvent.code and .key, and the PageMods held. Returns a Taken: whether the
// key is one of the PC keyboard's (the page then keeps the browser from acting on it), or the
// host's full-screen or strip key, which the page acts on.
EMSCRIPTEN_KEEPALIVE int lumatrel_key(const char* code, const char* key, int mods) {
  using namespace platform;
  if (!DomKeyAt(code)) return kNotOurs;
  const KeyMods held{
      .shift = (mods & kShift) != 0, .ctrl = (mods & kCtrl) != 0, .alt = (mods & kAlt) != 0};
  const bool repeat = (mods & kRepeat) != 0;
  const KeyEvent event = DomKeyEvent(code, key, held, (mods & kNumLock) != 0);
  if (event.kind != KeyEvent::Kind::kHost) {
    if (PageHost)
      PageHost->Press(event);
    else
      PushKeyEvent(event);
    return kTaken;
  }
  if (repeat && !RepeatsAct(event.host)) return kTaken;
  if (event.host == HostKey::kFullScreen) return kFullScreen;
  if (event.host == HostKey::kStrip) return kStrip;
  if (PageHost) PageHost->OnHostKey(event.host);
  return kTaken;
}

// Text typed for the user (UTF-8), byte by byte of the PC's as the US keys that type it.
EMSCRIPTEN_KEEPALIVE void lumatrel_type(const char* text) {
  if (platform::PageHost) platform::PageHost->Type(text);
}

// The page's stop button: Ctrl+Break.
EMSCRIPTEN_KEEPALIVE void lumatrel_break() {
  platform::PushKeyEvent(platform::KeyEvent{platform::KeyEvent::Kind::kBreak, {3, 0}});
}

// The page's seek bar: to `fraction` (0..1) of the file.
EMSCRIPTEN_KEEPALIVE void lumatrel_seek_to(double fraction) {
  if (platform::PageHost) platform::PageHost->SeekToFraction(fraction);
}

EMSCRIPTEN_KEEPALIVE void lumatrel_release() {
  if (platform::PageHost) platform::PageHost->Release();
}

// Passes of the acquisition loop started so far.
EMSCRIPTEN_KEEPALIVE long lumatrel_passes() {
  return platform::PageHost ? platform::PageHost->PassesStarted() : 0;
}

EMSCRIPTEN_KEEPALIVE int lumatrel_at_prompt() {
  return platform::PageHost && platform::PageHost->AtPrompt() ? 1 : 0;
}
}
