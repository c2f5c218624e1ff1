// The trace sweep of the bottom panel: one node per sample, NodeCount + 1 nodes a sweep.
#pragma once

// Per sample: the node, the X-Y dot, and at the sweep's end the pause, wait and clearing.
void TraceStep();
// TraceStep's path while the bottom panel is off: the sweep goes on without drawing a trace.
void TopOnlyStep();
