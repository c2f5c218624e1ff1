// The DOS file services the program uses for its sample source: open for reading (3Dh, access
// code 0), read (3Fh) and close (3Eh), on POSIX. Handles are the POSIX descriptors; each call
// returns a DOS error code, 0 for success.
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

#include <cstdint>

namespace platform {

inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosNoFreeHandle = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidHandle = 6;
inline constexpr int kDosDriveNotReady = 152;
inline constexpr int kDosReadFault = 161;
inline constexpr int kDosGeneralFailure = 162;

// Opens `name` (handed to the system byte for byte) for reading only; stores the handle.
// Never creates, truncates or locks anything, and returns at once even for a FIFO with no
// writer: the wait for data happens in DosRead.
int DosOpenRead(const char* name, int* handle);

// Reads up to `count` bytes into `buffer`; `got` is how many (0 at the end of the data). Handle 0
// is standard input. A handle that is not a regular file waits (with the window answering) until
// the read will not block.
int DosRead(int handle, uint8_t* buffer, int count, int* got);

// Closes a handle DosOpenRead gave. The standard handles 0, 1 and 2 are left open (returns 0).
int DosClose(int handle);

// The DOS code for a system error number, by the table above (ENOENT gives 2 here: only the
// open knows when it is a missing directory).
int DosErrorFromErrno(int error);

}  // namespace platform
