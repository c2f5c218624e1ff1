// The whole program on the headless host beside the drawing floor, at every measured setting.
#pragma once

namespace bench {

// `pairs`: program and floor runs measured back to back, per setting.
void RegisterProgramBenchmarks(int pairs);

}  // namespace bench
