/*
 * Appends lines to the string OpsLog points to, which must not be null by then.
 */
#include "platform/ops/ops_log.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

void LogOp(const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  // Cuts a line at 159 characters; LogOpText appends its quoted text directly, without that limit.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *OpsLog += line;
  *OpsLog += '\n';
}

void LogOpText(const char* op, int x, int y, std::string_view text) {
  LogOp("%s %d %d \"", op, x, y);
  OpsLog->pop_back();  // the line goes on with the quoted text
  for (char c : text) {
    if (c == '"' || c == '\\') *OpsLog += '\\';
    *OpsLog += c;
  }
  *OpsLog += "\"\n";
}

}  // namespace platform
