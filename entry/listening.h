// --listen on the command line: the sound server's source recorded into a pipe that becomes
// standard input, before anything else of the program's starts (the file name is then "").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "entry/command_line.h"
#include "platform/sources/capture/sound_capture.h"

// Starts the recording the command line asks for (nothing without --listen); the error's line
// when it cannot.
std::optional<std::string> StartListening(const CommandLine& options,
                                          std::unique_ptr<platform::SoundCapture>* capture);
