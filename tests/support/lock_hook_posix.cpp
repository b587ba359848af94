/*
 * Sends descriptor locks to a test's hook when one is set, else to flock without waiting.
 */
#include "tests/support/lock_hook_posix.h"

#include <sys/file.h>

#include <cerrno>
#include <utility>

#include "base/platform/file_lock_posix.h"

namespace mf::platform {
namespace {

LockHook& CurrentLockHook() {
  static LockHook hook;
  return hook;
}

}  // namespace

OsError LockDescriptor(int fd, int operation) {
  if (const LockHook& hook = CurrentLockHook()) return hook(fd, operation);
  // A lock held elsewhere becomes EACCES, an interrupted call is repeated, and other errors keep
  // their errno value.
  while (flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? EACCES : errno;
  }
  return 0;
}

void SetLockHook(LockHook hook) {
  CurrentLockHook() = std::move(hook);
}

}  // namespace mf::platform
