// The voice recording the benchmarks run the program over. scripts/run-bench.sh speaks it and
// names it on the command line, so no sample file lives in the repository.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Takes "--recording=FILE" out of the arguments; false when it is missing or unreadable.
bool TakeRecordingArgument(int* argc, char** argv);
const std::string& RecordingPath();
// The whole file, for the drawing floor, which reads its samples from memory.
const std::vector<uint8_t>& RecordingBytes();

}  // namespace bench
