/*
 * Sends descriptor locks and file opens to a test's hook when one is set, else to flock and open.
 * The setters and the calls share one static hook of each kind.
 */
#include "tests/support/file_calls_hook_posix.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <utility>

#include "base/platform/file_calls_posix.h"

namespace mf::platform {
namespace {

LockHook& CurrentLockHook() {
  static LockHook hook;
  return hook;
}

OpenHook& CurrentOpenHook() {
  static OpenHook hook;
  return hook;
}

}  // namespace

OsError LockDescriptor(int fd, int operation) {
  if (const LockHook& hook = CurrentLockHook()) return hook(fd, operation);
  // LOCK_NB makes a lock held elsewhere fail at once, reported as EACCES; an interrupted call is
  // tried again.
  while (flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? EACCES : errno;
  }
  return 0;
}

int OpenDescriptor(const char* name, int flags) {
  if (const OpenHook& hook = CurrentOpenHook()) return hook(name, flags);
  return OpenDirect(name, flags);
}

// Never consults the hook, so a hook can call it without recursion.
int OpenDirect(const char* name, int flags) {
  int fd;
  do {
    fd = ::open(name, flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void SetLockHook(LockHook hook) {
  CurrentLockHook() = std::move(hook);
}

void SetOpenHook(OpenHook hook) {
  CurrentOpenHook() = std::move(hook);
}

}  // namespace mf::platform
