// The replay tool's record of every graphics operation and wait, one a line. Off (null) unless
// a tool asks for it, so the drawing pays one test per operation.
#pragma once

#include <string>

namespace platform {

inline std::string* OpsLog = nullptr;

void LogOp(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogOpText(const char* op, int x, int y, std::string_view text);

}  // namespace platform
