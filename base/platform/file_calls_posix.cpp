#include "base/platform/file_calls_posix.h"

#include <fcntl.h>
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

int OpenDescriptor(const char* name, int flags) {
  int fd;
  do {
    fd = ::open(name, flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace mf::platform
