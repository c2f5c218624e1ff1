// The DOS file services the program uses for its sample source (declared in platform/platform.h):
// open for reading (3Dh, access code 0), read (3Fh) and close (3Eh), on POSIX. Handles are the
// POSIX descriptors. A FIFO with no writer opens at once: the wait for data happens in DosRead,
// and a handle that is not a regular file waits there (the window answering) until a read will
// not block. A stream's reads are served from a buffer that one system read fills with what the
// source holds (up to a pipe's capacity): the program gets the same bytes in the same order, a
// whole read's worth wherever that much has come.
//
// How the system's errors become DOS codes (150 + n is DOS critical error n):
//   ENOENT                        2 file not found, or 3 when the name's directory is missing
//                                   or the name ends in '/' (it then names a directory)
//   ENOTDIR ENAMETOOLONG ELOOP    3 path not found
//   EMFILE ENFILE                 4 no free handle
//   EACCES EPERM EISDIR           5 access denied (a directory given as the name is 5 too)
//   EBADF                         6 invalid handle (and any handle not opened here but 0..2)
//   ENXIO ENODEV ENOMEDIUM      152 drive not ready (critical error 2)
//   EIO                         161 read fault (critical error 11)
//   anything else               162 general failure (critical error 12)
#pragma once

#include "platform/platform.h"

namespace platform {

inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosNoFreeHandle = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidHandle = 6;
inline constexpr int kDosDriveNotReady = 152;
inline constexpr int kDosReadFault = 161;
inline constexpr int kDosGeneralFailure = 162;

// The DOS code for a system error number, by the table above (ENOENT gives 2 here: only the
// open knows when it is a missing directory).
int DosErrorFromErrno(int error);

// The standard handles are looked at again at their next read (what they are is kept from the
// first one): for a new run in the same process.
void ForgetStandardHandles();

// A host moved a regular file's read position (a seek): its end, if it stood there, is looked
// for again at the next read.
void DosHandleMoved(int handle);

}  // namespace platform
