// The status strip's cost per refresh (at most ten a second while the text changes): its text
// from the facts, and the text drawn into the strip's image.
#include <benchmark/benchmark.h>

#include "platform/hosts/strip/strip_image.h"
#include "platform/hosts/strip/strip_text.h"

namespace {

platform::StripFacts Playing(int64_t position) {
  platform::StripFacts f;
  f.source_known = true;
  f.name = "VOICE.VOC";
  f.regular = true;
  f.position = position;
  f.size = 91234;
  f.pace = 8000;
  f.sound = "sound on";
  return f;
}

void BM_StripText(benchmark::State& state) {
  int64_t position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::StripTextOf(Playing(position)));
    position = (position + 800) % 91234;
  }
}
BENCHMARK(BM_StripText);

void BM_DrawStrip(benchmark::State& state) {
  platform::StripImage image;
  int64_t position = 0;
  for (auto _ : state) {
    platform::DrawStrip(platform::StripTextOf(Playing(position)), image);
    benchmark::DoNotOptimize(image.pixels.data());
    position = (position + 800) % 91234;
  }
}
BENCHMARK(BM_DrawStrip);

}  // namespace
