#include "base/platform/io_codes.h"

#include <cerrno>

namespace mf::platform {

int IoCodeFromOsError(OsError error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kIoAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return kIoDiskFull;
    case ENAMETOOLONG:
      return kIoInvalidFileName;
    case EROFS:
      return kIoWriteProtected;
    case EMFILE:
      return kIoTooManyOpenFiles;
    case ENOENT:
    case ENOTDIR:
      return kIoFileNotFound;
    default:
      return error;
  }
}

int IoCodeFromCreateError(OsError error) {
  // The create makes the file itself, so "no such entry" is about a folder.
  if (error == ENOENT || error == ENOTDIR) return kIoInvalidFileName;
  return IoCodeFromOsError(error);
}

}  // namespace mf::platform
