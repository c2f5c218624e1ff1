// Where the short spoken recording is, for the help text: beside the program in a build tree,
// in the data folder next to bin/ once installed (share/lumatrel/VOICE.VOC, wherever the prefix).
#pragma once

#include <string>

// The help's sentence naming the recording, for a program whose binary lies in `program_dir`.
std::string DemoRecordingHint(const std::string& program_dir);
// The folder of the running binary ("" when it cannot be told).
std::string ProgramDirectory();
