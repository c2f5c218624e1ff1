#include "platform/console/keyboard_buffer.h"

#include <array>

namespace platform {

namespace {
std::array<Keystroke, kKeyBufferSize> g_ring;
int g_head = 0;
int g_count = 0;
bool g_break = false;
}  // namespace

void PushKeyEvent(const KeyEvent& event) {
  if (event.kind == KeyEvent::Kind::kNothing) return;
  if (event.kind == KeyEvent::Kind::kBreak) g_break = true;
  if (g_count == kKeyBufferSize) return;
  g_ring[(g_head + g_count) % kKeyBufferSize] = event.stroke;
  ++g_count;
}

bool KeyBufferEmpty() {
  return g_count == 0;
}

Keystroke PopKeystroke() {
  Keystroke k = g_ring[g_head];
  g_head = (g_head + 1) % kKeyBufferSize;
  --g_count;
  return k;
}

void DiscardKeys() {
  g_head = 0;
  g_count = 0;
}

int KeystrokesWaiting() {
  return g_count;
}

int ExtendedStrokesWaiting() {
  int n = 0;
  for (int i = 0; i < g_count; ++i) n += g_ring[(g_head + i) % kKeyBufferSize].ascii == 0;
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
