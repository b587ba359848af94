#include "base/platform/io_codes.h"

namespace mf::platform {

int IoCodeFromOsError(OsError error) {
  if (error >= 19 && error <= 31) return error + 131;  // write-protected .. general failure
  switch (error) {
    case 32:   // sharing violation
    case 145:  // directory not empty
    case 183:  // already exists
      return 5;
    case 39:   // handle disk full
    case 112:  // disk full
      return 101;
    case 206:  // file name or extension too long
      return 3;
    default:
      return error;
  }
}

// The system's own path-not-found error is already 3.
int IoCodeFromCreateError(OsError error) {
  return IoCodeFromOsError(error);
}

}  // namespace mf::platform
