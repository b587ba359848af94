// Operating-system errors as the I/O codes of file operations.
#pragma once

#include "base/io_code.h"
#include "base/platform/file.h"

namespace mf::platform {

// The I/O code for a failed file operation: access denied, disk full, name
// too long (an invalid name), write-protected medium, too many open files,
// not found; any other error keeps its own number.
int IoCodeFromOsError(OsError error);

// The I/O code for a failed create or truncate. As above, except that a
// missing folder in the path (or a file standing where a folder should) is
// an invalid name, as the path-not-found error of other systems reads.
int IoCodeFromCreateError(OsError error);

}  // namespace mf::platform
