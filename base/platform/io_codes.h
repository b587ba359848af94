// The I/O codes of file operations, which EInOutError carries, and the
// operating-system errors they stand for. A system error without a code of
// its own keeps its own number as its code.
#pragma once

#include "base/platform/file.h"

namespace mf {

enum IoCode : int {
  kIoOk = 0,
  kIoFileNotFound = 2,
  kIoInvalidFileName = 3,  // also a missing folder in the path
  kIoTooManyOpenFiles = 4,
  kIoAccessDenied = 5,
  kIoInvalidHandle = 6,
  kIoInvalidDrive = 15,
  kIoReadPastEnd = 100,
  kIoDiskFull = 101,
  kIoFileNotAssigned = 102,
  kIoFileNotOpen = 103,
  kIoFileNotOpenForInput = 104,
  kIoFileNotOpenForOutput = 105,
  kIoInvalidInput = 106,
  kIoWriteProtected = 150,  // the first of the system's critical errors, 150 to 162
};

namespace platform {

// The I/O code for a failed file operation: access denied, disk full, name
// too long (an invalid name), write-protected medium, too many open files,
// not found; any other error keeps its own number.
int IoCodeFromOsError(OsError error);

// The I/O code for a failed create or truncate. As above, except that a
// missing folder in the path (or a file standing where a folder should) is
// an invalid name, as the path-not-found error of other systems reads.
int IoCodeFromCreateError(OsError error);

}  // namespace platform
}  // namespace mf
