// Test programs' file calls on POSIX systems (base/platform/file_calls_posix.h):
// flock and open, unless a test installs a hook, to make the lock fail as
// on a file system without a lock service, or to act between the calls of
// a save. Linking the target mf::test_file_calls_hook puts them in place of
// the program's.
#pragma once

#include <functional>

#include "base/platform/file.h"

namespace mf::platform {

// Replaces the lock that every open takes; an empty hook restores flock.
using LockHook = std::function<OsError(int fd, int operation)>;
void SetLockHook(LockHook hook);
// Replaces every open of a file; an empty hook restores the system's. The
// hook calls OpenDirect for the open itself.
using OpenHook = std::function<int(const char* name, int flags)>;
void SetOpenHook(OpenHook hook);
int OpenDirect(const char* name, int flags);

}  // namespace mf::platform
