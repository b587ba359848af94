#include "base/platform/io_codes.h"

#include <cerrno>

namespace mf::platform {

int IoCodeFromOsError(OsError error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return 5;
    case ENOSPC:
    case EDQUOT:
      return 101;
    case ENAMETOOLONG:
      return 3;
    case EROFS:
      return 150;
    case EMFILE:
      return 4;
    case ENOENT:
    case ENOTDIR:
      return 2;
    default:
      return error;
  }
}

int IoCodeFromCreateError(OsError error) {
  // The create makes the file itself, so "no such entry" is about a folder.
  if (error == ENOENT || error == ENOTDIR) return 3;
  return IoCodeFromOsError(error);
}

}  // namespace mf::platform
