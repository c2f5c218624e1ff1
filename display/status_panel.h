// The status panel: title, five labelled rows, and the redraw of their values.
#pragma once

// The status block of the start-up: title, labels, first values; leaves the small font at
// size 5 and TraceColor as the drawing colour.
void DrawStatusBlock();
// Clears StatusValueRect in the fill in effect and redraws the five values.
void RefreshStatus();
