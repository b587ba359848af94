#include "base/platform/file_lock_posix.h"

#include <sys/file.h>

#include <cerrno>

namespace mf::platform {

// Advisory lock standing in for the share modes of other systems.
OsError LockDescriptor(int fd, int operation) {
  while (flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? EACCES : errno;
  }
  return 0;
}

}  // namespace mf::platform
