// One kind of source the program's samples come from, behind a DOS handle: a regular file, a
// stream (a pipe, FIFO, socket, terminal line or device) or the console's own device. The file
// services open the handle, pick the kind (source_kinds.h) and send each read to it; a kind only
// reads. A new kind is a class of its own implementing this, and its maker in source_kinds.h.
#pragma once

#include <cstdint>

namespace platform {

class Source {
 public:
  virtual ~Source() = default;
  // A regular file: it keeps no time of its own (it plays at the file pace) and a host may move
  // its position.
  virtual bool Regular() const { return false; }
  // Up to count (> 0) bytes into buffer: 0 with *got the bytes read (0 at the end), or a DOS
  // error code with errno still the system's.
  virtual int Read(uint8_t* buffer, int count, int* got) = 0;
  // A host moved the read position (a seek).
  virtual void Moved() {}
};

}  // namespace platform
