// The rows of the screen that differ from the picture on display, found from the drawing
// operations' marks: only rows of marked bands are compared, and a marked row that holds what is
// shown already is left out.
#pragma once

#include <array>

#include "platform/graph/framebuffer.h"

namespace platform {

struct RowRun {
  int first;  // rows first .. end - 1
  int end;
  int left = 0;  // of those rows, the columns left .. right - 1 hold every change
  int right = kScreenWidth;
};

// Adjacent changed rows merged into one run, top to bottom, with the columns that changed in
// any of its rows.
struct ChangedRows {
  std::array<RowRun, kScreenHeight / 2 + 1> runs;  // at most every other row alone
  int count = 0;
  int rows = 0;
};

// Copies every changed row of fb into shown and lists them.
void TakeChangedRows(const Framebuffer& fb, Framebuffer& shown, ChangedRows& changed);

}  // namespace platform
