#include "platform/system_failure.h"

#include <utility>

namespace platform {

namespace {

struct Failure {
  int exit_code = 0;
  std::string words;
};
Failure g_failure;

}  // namespace

void NoteSystemFailure(int exit_code, std::string words) {
  g_failure = {exit_code, std::move(words)};
}

std::string TakeSystemFailure(int exit_code) {
  Failure kept = std::exchange(g_failure, {});
  return kept.exit_code == exit_code ? kept.words : std::string();
}

}  // namespace platform
