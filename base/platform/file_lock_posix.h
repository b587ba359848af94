// The advisory lock that every open of a file takes on POSIX systems.
#pragma once

#include "base/platform/file.h"

namespace mf::platform {

// Takes flock's operation (LOCK_SH or LOCK_EX) on fd without waiting. A file
// held by another writer reads as access denied. In an object file of its
// own, so that a test build can link one that fails as a file system
// without a lock service does.
OsError LockDescriptor(int fd, int operation);

}  // namespace mf::platform
