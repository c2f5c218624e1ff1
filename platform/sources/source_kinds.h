// The kinds of source (source.h), each made for an open descriptor.
#pragma once

#include <memory>

#include "platform/sources/source.h"

namespace platform {

// A regular file (file_source.cpp): the program's own reads; past the end the end stands a few
// milliseconds before the file is asked again, so a file that grows plays on.
std::unique_ptr<Source> MakeFileSource(int fd);
// A stream (stream_source.cpp): reads served from a buffer that one system read fills with what
// the source holds, waiting (the window answering) while it holds nothing; the host sees each
// refill, and follows the source's pace.
std::unique_ptr<Source> MakeStreamSource(int fd);
// Standard input as the console's own device (console_source.cpp): typed lines.
std::unique_ptr<Source> MakeConsoleSource();

}  // namespace platform
