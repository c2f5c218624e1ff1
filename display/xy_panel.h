// The X-Y panel: one dot per sample, against itself (mono) or the drift (stereo).
#pragma once

void PlotXY();
