// Operating-system errors as the I/O codes of file operations.
#pragma once

#include "base/platform/file.h"

namespace mf::platform {

// The I/O code of a full disk.
constexpr int kIoDiskFull = 101;

// The I/O code for a failed file operation: 5 access denied, 101 disk full,
// 3 name too long, 150 write-protected medium, 4 too many open files,
// 2 not found; any other error keeps its own number.
int IoCodeFromOsError(OsError error);

// The I/O code for a failed create or truncate. As above, except that a
// missing folder in the path (or a file standing where a folder should) is
// an invalid name, 3, as the path-not-found error of other systems reads.
int IoCodeFromCreateError(OsError error);

}  // namespace mf::platform
