// Operating-system errors as the I/O codes of file operations.
#pragma once

#include "base/platform/file.h"

namespace mf::platform {

// The I/O code for a failed file operation: 5 access denied, 101 disk full,
// 3 name too long, 150 write-protected medium, 4 too many open files,
// 2 not found; any other error keeps its own number.
int IoCodeFromOsError(OsError error);

}  // namespace mf::platform
