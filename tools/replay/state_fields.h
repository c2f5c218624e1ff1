// The state file's fields in their order: every scope-state field under its own name, then what
// the run adds. The one table the writer and its test share.
#pragma once

#include <string>
#include <vector>

#include "tools/replay/replay.h"

namespace replay {

struct StateField {
  const char* name;
  // The field's JSON value after a run with this result (a number, a string, an object or null).
  std::string (*value)(const Result& result);
};

const std::vector<StateField>& StateFields();

}  // namespace replay
