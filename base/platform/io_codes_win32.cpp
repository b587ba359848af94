#include "base/platform/io_codes.h"

#include <windows.h>

namespace mf::platform {

int IoCodeFromOsError(OsError error) {
  // Write-protected medium to general failure: the critical errors.
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
    return kIoWriteProtected + static_cast<int>(error - ERROR_WRITE_PROTECT);
  }
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_ALREADY_EXISTS:
      return kIoAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return kIoDiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
      return kIoInvalidFileName;
    default:
      return error;
  }
}

// The system's own path-not-found error is already an invalid name.
int IoCodeFromCreateError(OsError error) {
  return IoCodeFromOsError(error);
}

}  // namespace mf::platform
