// The fixed frame: light grey background, shadowed black panels, the red key legend.
#pragma once

inline constexpr const char* kKeyLegend =
    "1 --> 0 : SPEED  + : INCREASE NODES  - : DECREASE NODES  T : Top  B : Bottom  P : PAUSE  "
    "Q : QUIT";

// Drawn once, right after graphics start; leaves the fill solid black.
void DrawLayout();
