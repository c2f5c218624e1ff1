// The DOS file services the program uses for its sample source (declared in platform/platform.h):
// open for reading (3Dh, access code 0), read (3Fh) and close (3Eh), on POSIX. Handles are the
// POSIX descriptors; what each reads is a kind of source (source.h, source_kinds.h), picked when
// it is opened, or at a standard handle's first read. A FIFO with no writer opens at once: the
// wait for data happens in DosRead. The error codes are in dos_errors.h.
#pragma once

#include "platform/platform.h"
#include "platform/sources/dos_errors.h"

namespace platform {

// The standard handles are looked at again at their next read (what they are is kept from the
// first one): for a new run in the same process.
void ForgetStandardHandles();

// A host moved a regular file's read position (a seek): its end, if it stood there, is looked
// for again at the next read.
void DosHandleMoved(int handle);

}  // namespace platform
