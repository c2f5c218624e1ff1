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

// The picture leads the sound heard from a sound server by about this much over a whole file
// (the server keeping 40 ms, the queue ahead of the device, the device's own buffer): as the
// sound-server tests measure it.
inline constexpr int kPictureLeadsSoundMs = 80;

}  // namespace platform
