// Standard input, output and error that the caller left closed (`prog <&- >&-`) are opened on
// /dev/null first thing: otherwise the next file opened (the terminal, the X connection, a sample
// or output file) takes a standard number, and what goes to that stream (a report, a read of
// standard input) reaches that file instead. A report to a closed stream is then lost, as the
// caller asked.
#pragma once

namespace platform {

void OpenClosedStandardDescriptors();

}  // namespace platform
