// Test programs' advisory lock on POSIX systems: flock, unless a test
// installs a hook that fails as a file system without a lock service does.
// Linking the target mf::test_lock_hook puts it in place of the program's.
#pragma once

#include <functional>

#include "base/platform/file.h"

namespace mf::platform {

// Replaces the lock that every open takes; an empty hook restores flock.
using LockHook = std::function<OsError(int fd, int operation)>;
void SetLockHook(LockHook hook);

}  // namespace mf::platform
