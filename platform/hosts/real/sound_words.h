// What the title says of the desktop's sound, and how far the picture leads what is heard: the
// README and the man page quote these, and a test holds them to it.
#pragma once

#include <string_view>

namespace platform {

inline constexpr std::string_view kSoundOnNote = "sound on";
inline constexpr std::string_view kSoundOffNote = "sound off";
inline constexpr std::string_view kNoSoundDeviceNote = "no sound device";
// A sound server that does not answer, and one that went away.
inline constexpr std::string_view kSoundNotAnsweringNote =
    "sound device not answering (F12 tries again)";
inline constexpr std::string_view kSoundLookingNote = "sound lost (looking for it)";
inline constexpr std::string_view kSoundLostNote = "sound lost (F12 tries again)";

// While sound plays each picture is held back until its sound is heard: the two come within
// about this much of each other (the median over the steps of bench/sound_sync.py, PulseAudio
// and PipeWire at paces 2000, 8000 and 64000, from -12 to +8 ms; single steps up to 28 ms).
inline constexpr int kPictureAndSoundWithinMs = 10;

}  // namespace platform
