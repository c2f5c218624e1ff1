// Which sound server listens at a PulseAudio socket: PulseAudio itself, or PipeWire's pulse
// layer, which holds a stream a graph cycle longer than the layer says (the sound's lead,
// sound_feed.h, adds it).
#pragma once

#include <string>

namespace platform {

// Whether the process listening at the Unix socket `path` is PipeWire's (its name begins so);
// false where that cannot be told (no such socket, a server in another process namespace).
// Connects and hangs up at once: it waits on nothing, not even a server that hangs.
bool ListenerIsPipeWire(const std::string& path);

}  // namespace platform
