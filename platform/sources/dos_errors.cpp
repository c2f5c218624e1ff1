/*
 * Turns the errno of a failed system call into a DOS code, through one stateless switch.
 */
#include "platform/sources/dos_errors.h"

#include <cerrno>

namespace platform {

int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosNoFreeHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDosDriveNotReady;
    case EIO:
      return kDosReadFault;
    // Zero lands here too and gives 162, not success, so call this only after a failure.
    default:
      return kDosGeneralFailure;
  }
}

}  // namespace platform
