#include "platform/console/keyboard_buffer.h"

#include <array>

namespace platform {

namespace {
std::array<Keystroke, kKeyBufferSize> g_ring;
int g_head = 0;
bool g_break = false;
}  // namespace

void PushKeyEvent(const KeyEvent& event) {
  if (event.kind == KeyEvent::Kind::kNothing || event.kind == KeyEvent::Kind::kHost) return;
  if (event.kind == KeyEvent::Kind::kBreak) g_break = true;
  if (KeyBufferCount == kKeyBufferSize) return;
  g_ring[(g_head + KeyBufferCount) % kKeyBufferSize] = event.stroke;
  ++KeyBufferCount;
}

Keystroke PopKeystroke() {
  Keystroke k = g_ring[g_head];
  g_head = (g_head + 1) % kKeyBufferSize;
  --KeyBufferCount;
  return k;
}

void DiscardKeys() {
  g_head = 0;
  KeyBufferCount = 0;
}

int KeystrokesWaiting() {
  return KeyBufferCount;
}

int ExtendedStrokesWaiting() {
  int n = 0;
  for (int i = 0; i < KeyBufferCount; ++i) n += g_ring[(g_head + i) % kKeyBufferSize].ascii == 0;
  return n;
}
bool BreakRaised() {
  return g_break;
}
void ClearBreak() {
  g_break = false;
}

void ResetKeyboard() {
  DiscardKeys();
  g_break = false;
}

}  // namespace platform
