// --hold-report: a failure's report kept on the terminal until a key. The desktop entry starts
// the program in a terminal window of its own, which closes as soon as the program ends, and
// with it the report of a file that could not be opened.
#pragma once

// Whether the run's exit status is a failure whose report is worth the wait: not the quit
// (0), not the break the user gave (255).
inline bool HoldsReport(int status) {
  return status != 0 && status != 255;
}

// After the report is out: says so on the controlling terminal and waits for one key there
// (keys typed before it are dropped). At once without a controlling terminal, or when the
// terminal goes away.
void HoldReportUntilKey();
