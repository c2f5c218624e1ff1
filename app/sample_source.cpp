#include "app/sample_source.h"

#include <array>

#include "app/check_places.h"
#include "platform/platform.h"
#include "state/scope_state.h"

void BindSampleFile(std::string_view name) {
  SampleSource& f = Scope.SampleFile;
  f.open = false;
  f.handle = 0;
  f.position = 0;
  f.end = 0;
  // The whole typed name is kept: cutting it short could name a different file.
  f.name.Assign(name);
}

void OpenSampleFile() {
  SampleSource& f = Scope.SampleFile;
  f.open = true;
  f.position = 0;
  f.end = 0;
  if (f.name.length == 0) return;  // standard input, handle 0
  std::array<char, 256> path{};
  for (int i = 0; i < f.name.length; ++i) path[i] = f.name.chars[i];
  int handle = 0;
  int error = platform::DosOpenRead(path.data(), &handle);
  if (error != 0) {
    f.open = false;
  } else {
    f.handle = static_cast<int16_t>(handle);
  }
  platform::IoCheck(error, kOpenSampleCheck);
}

namespace {

uint8_t Taken(uint8_t sample) {
  platform::SampleTaken(sample, false);
  return sample;
}

}  // namespace

uint8_t ReadSample() {
  SampleSource& f = Scope.SampleFile;
  if (f.position < f.end) return Taken(f.buffer[f.position++]);
  int got = 0;
  int error = platform::DosRead(f.handle, f.buffer.data(), static_cast<int>(f.buffer.size()), &got);
  f.position = 0;
  f.end = static_cast<int16_t>(error == 0 ? got : 0);
  platform::IoCheck(error, kReadSampleCheck);
  if (f.end > 0) return Taken(f.buffer[f.position++]);
  platform::SampleTaken(kEndOfFileSample, true);
  return kEndOfFileSample;
}

void CloseSampleFile() {
  SampleSource& f = Scope.SampleFile;
  // Only the handle this source opened is released; standard input stays open.
  int error = 0;
  if (f.name.length != 0 && f.open) error = platform::DosClose(f.handle);
  f.open = false;
  platform::IoCheck(error, kCloseSampleCheck);
}
