// The whole program on the headless host, fed any sample bytes and any key script: the scope
// state's invariants hold after every key and at every sweep end, and no drawing reaches outside
// the framebuffer (AddressSanitizer and the library's bounds checks abort on that).
//
// Input: byte 0 holds the number of scripted keys (low 6 bits) and whether graphics fail to
// start (bit 6). Then one record per key: a byte whose low 6 bits are the passes since the
// previous key, and a byte choosing the key among the replay tool's named keys; a choice of 0xFF
// is followed by a character code typed as is (Num:N). The rest of the input is the sample file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard/key_names.h"
#include "tests/reliability/program_run.h"
#include "tests/reliability/state_invariants.h"

namespace {

using platform::KeyEvent;

// A bounded run per input.
constexpr long kPassLimit = 4000;

// What the named keys deliver, each once, in the tool's order.
std::vector<KeyEvent> NamedDeliveries() {
  std::vector<KeyEvent> all;
  for (const std::string& line : platform::KeyListLines()) {
    KeyEvent e = *platform::KeyByName(line.substr(0, line.find(' ')));
    bool seen = false;
    for (const KeyEvent& k : all) seen = seen || (k.kind == e.kind && k.stroke == e.stroke);
    if (!seen) all.push_back(e);
  }
  return all;
}

// The sample file lives in memory; the program opens it by name like any other.
const std::string& SampleFile(const uint8_t* data, size_t size) {
  static int fd = memfd_create("samples", MFD_CLOEXEC);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != ssize_t(size))) {
    std::perror("sample file");
    std::abort();
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<KeyEvent> named = NamedDeliveries();
  if (size < 1) return 0;
  const size_t key_count = data[0] & 0x3F;
  const bool graphics = (data[0] & 0x40) == 0;
  size_t at = 1;
  std::vector<platform::ScriptedKey> script;
  long pass = 1;
  for (size_t k = 0; k < key_count && at + 1 < size; ++k) {
    pass += data[at] & 0x3F;
    uint8_t choice = data[at + 1];
    at += 2;
    KeyEvent e;
    if (choice == 0xFF) {
      if (at >= size) break;
      e = {KeyEvent::Kind::kKeystroke, {data[at++], 0}};
    } else {
      e = named[choice % named.size()];
    }
    script.push_back({pass, e});
  }

  std::vector<platform::ScriptedKey> keys =
      reliability::TypedLine(SampleFile(data + at, size - at));
  keys.insert(keys.end(), script.begin(), script.end());
  reliability::CheckingHost host(std::move(keys), kPassLimit, graphics);
  reliability::RunOn(host);
  if (!host.Broken().empty()) {
    std::fprintf(stderr, "state invariant broken: %s\n", host.Broken().c_str());
    std::abort();
  }
  return 0;
}
