// The DOS error codes the file services return, and how the system's errors become them (150 + n
// is DOS critical error n):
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

}  // namespace platform
