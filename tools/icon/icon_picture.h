// The program's icon: a trace sweeping across a black panel with its dark grey shadow, on the
// light grey of the screen behind the panels, in the screen's own colours and lines.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// The icon at size x size pixels, palette indices row by row.
std::vector<uint8_t> DrawIcon(int size);

}  // namespace tools
