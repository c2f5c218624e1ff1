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

// Adjacent changed rows merged into runs, top to bottom, each with the columns that changed in
// any of its rows.
struct ChangedRows {
  std::array<RowRun, kScreenHeight> runs;
  int count = 0;
  int rows = 0;
};

// Whether two rows of `width` pixels (a multiple of 8) differ, and if so the columns
// left .. right - 1 that hold every difference.
bool DifferingColumns(const uint8_t* now, const uint8_t* was, int width, int* left, int* right);

// Adjacent changed rows always in one run: for a display that takes whole rows.
inline constexpr int kJoinAlways = kScreenWidth * kScreenHeight;

// Copies every changed row of fb into shown and lists them. A changed row joins the run above it
// unless the columns the joined run would hold in vain outnumber run_cost: what sending one more
// rectangle costs the display, in screen pixels (a diagonal trace beside a column of dots would
// send the whole box between them).
void TakeChangedRows(const Framebuffer& fb, Framebuffer& shown, ChangedRows& changed,
                     int run_cost = kJoinAlways);

}  // namespace platform
