// The file calls of POSIX systems that a test build replaces: the advisory
// lock every open takes, and the open itself.
#pragma once

#include "base/platform/file.h"

namespace mf::platform {

// Takes flock's operation (LOCK_SH or LOCK_EX) on fd without waiting. A file
// held by another writer reads as access denied.
OsError LockDescriptor(int fd, int operation);
// open(2) with O_CLOEXEC and O_NOCTTY, retried when interrupted; the
// descriptor, or -1 with errno set.
int OpenDescriptor(const char* name, int flags);

}  // namespace mf::platform
