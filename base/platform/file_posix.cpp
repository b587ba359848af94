#include "base/platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "base/platform/file_calls_posix.h"

namespace mf::platform {
namespace {

// Regular files and devices are opened; anything else could keep a read
// or write waiting for a peer that never comes.
OsError RefusedKind(mode_t mode) {
  if (S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : EACCES;
}

// O_NONBLOCK: opening a FIFO never waits for its other end.
int OpenNoWait(const char* name, int flags) {
  return OpenDescriptor(name, flags | O_NONBLOCK);
}

bool SameObject(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int Descriptor(std::intptr_t handle) {
  return static_cast<int>(handle);
}

struct Created {
  OsError error;
  bool lock_refused;  // created, then found held by another process
};

}  // namespace

const OsError kNameTaken = EEXIST;

struct File::Opener {
  static OsError Open(const std::string& name, int flags, int lock, bool truncate, File& out) {
    const int fd = OpenNoWait(name.c_str(), flags);
    // ENXIO: a FIFO with no reader, or a device without its driver.
    if (fd < 0) return errno == ENXIO ? EACCES : errno;
    return Take(fd, lock, truncate, out);
  }

  // The file is ours since it was created here: none is left behind.
  static Created CreateNew(const std::string& name, int lock, File& out) {
    const int fd = OpenNoWait(name.c_str(), O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return {errno, false};
    const OsError error = Take(fd, lock, false, out);
    if (error != 0) ::unlink(name.c_str());
    return {error, error == EACCES};
  }

  // Whether name still names the held file.
  static bool StillNamed(const std::string& name, const File& file) {
    struct stat named, held;
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(Descriptor(file.handle_), &held) == 0 &&
           SameObject(named, held);
  }

  // The name itself, and only behind a link a character device or a block
  // device (refused): anything else a link leads to is replaced with it.
  static OsError OpenTarget(const std::string& name, File& out, Found& found) {
    found = Found::kNothing;
    File file;
    file.handle_ = OpenDescriptor(name.c_str(), O_PATH | O_NOFOLLOW);
    if (file.handle_ < 0) return errno == ENOENT ? 0 : errno;
    struct stat info;
    if (::fstat(Descriptor(file.handle_), &info) != 0) return errno;
    if (S_ISLNK(info.st_mode)) {
      file = File();
      file.handle_ = OpenDescriptor(name.c_str(), O_PATH);
      if (file.handle_ < 0 || ::fstat(Descriptor(file.handle_), &info) != 0) return 0;
      if (!S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode)) return 0;
    }
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (S_ISBLK(info.st_mode)) return EACCES;  // a disk is never written into
    found = S_ISREG(info.st_mode)   ? Found::kFile
            : S_ISCHR(info.st_mode) ? Found::kDevice
                                    : Found::kOther;
    out = std::move(file);
    return 0;
  }

  // Through /proc the object itself is opened again, whatever its name
  // has become. Without /proc the name is, and what it opens is kept only
  // if it is the same object.
  static OsError Reopen(const File& target, const std::string& name, File& out) {
    const std::string own = "/proc/self/fd/" + std::to_string(target.handle_);
    int fd = OpenNoWait(own.c_str(), O_WRONLY);
    if (fd < 0 && errno == ENOENT) fd = OpenNoWait(name.c_str(), O_WRONLY);
    if (fd < 0) return errno == ENXIO ? EACCES : errno;
    File file;
    file.handle_ = fd;
    struct stat held, opened;
    if (::fstat(Descriptor(target.handle_), &held) != 0 || ::fstat(fd, &opened) != 0) return errno;
    if (!SameObject(held, opened)) return EACCES;
    file.handle_ = kNoHandle;  // Take holds it now
    return Take(fd, LOCK_EX, false, out);
  }

  static OsError Take(int fd, int lock, bool truncate, File& out) {
    File file;
    file.handle_ = fd;
    struct stat info;
    if (::fstat(fd, &info) != 0) return errno;
    if (OsError error = RefusedKind(info.st_mode)) return error;
    if (OsError error = LockDescriptor(fd, lock)) return error;
    // Devices such as /dev/full take no truncation.
    if (truncate && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) return errno;
    out = std::move(file);
    return 0;
  }
};

OsError File::OpenForReading(const std::string& name, File& out) {
  return Opener::Open(name, O_RDONLY, LOCK_SH, false, out);
}

OsError File::CreateForWriting(const std::string& name, File& out) {
  const OsError error = CreateNew(name, out);
  if (error != EEXIST) return error;
  return Opener::Open(name, O_WRONLY | O_CREAT, LOCK_EX, true, out);
}

OsError File::CreateNew(const std::string& name, File& out) {
  return Opener::CreateNew(name, LOCK_EX, out).error;
}

// Held under a shared lock: the sweep of leftovers takes an exclusive one,
// while loads of the file it becomes need only a shared one. A new file
// whose lock is refused was held first by a sweep, which removes it; one
// whose name is gone was held, removed and let go by a sweep before the
// lock. Either way the name counts as taken.
OsError File::CreateTemporary(const std::string& name, File& out) {
  const Created created = Opener::CreateNew(name, LOCK_SH, out);
  if (created.error == 0 && !Opener::StillNamed(name, out)) {
    out.Close();
    return kNameTaken;
  }
  return created.lock_refused ? kNameTaken : created.error;
}

OsError File::OpenTarget(const std::string& name, bool, File& out, Found& found) {
  return Opener::OpenTarget(name, out, found);
}

OsError File::ReopenForWriting(const std::string& name, File& out) const {
  return handle_ < 0 ? EBADF : Opener::Reopen(*this, name, out);
}

// Permission bits only; the group first, since a change of group may clear
// mode bits. A group the user is not in is not set.
void File::KeepAccessOf(const File& old) {
  struct stat info;
  if (handle_ < 0 || old.handle_ < 0 || ::fstat(Descriptor(old.handle_), &info) != 0) return;
  if (::fchown(Descriptor(handle_), static_cast<uid_t>(-1), info.st_gid) != 0) {
    // the user's own group stays
  }
  if (::fchmod(Descriptor(handle_), info.st_mode & 0777) != 0) {
    // the usual mode stays
  }
}

OsError File::Truncate() {
  if (handle_ < 0) return EBADF;
  return ::ftruncate(Descriptor(handle_), 0) == 0 ? 0 : errno;
}

// Renamed before it is closed: the lock keeps every sweep away from the
// file until its temporary name is gone.
OsError File::PutInPlaceOf(const std::string& own_name, const std::string& target) {
  if (handle_ < 0) return EBADF;
  return ::rename(own_name.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void File::Discard(const std::string& own_name) {
  if (handle_ >= 0) ::unlink(own_name.c_str());
  Close();
}

IoResult File::Read(void* data, std::size_t size) {
  if (handle_ < 0) return {0, EBADF};
  for (;;) {
    ssize_t got = ::read(Descriptor(handle_), data, size);
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

IoResult File::WriteDirect(const void* data, std::size_t size) {
  if (handle_ < 0) return {0, EBADF};
  IoResult result;
  const char* bytes = static_cast<const char*>(data);
  while (result.bytes < size) {
    ssize_t put = ::write(Descriptor(handle_), bytes + result.bytes, size - result.bytes);
    if (put < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      break;
    }
    if (put == 0) {
      result.error = EIO;
      break;
    }
    result.bytes += static_cast<std::size_t>(put);
  }
  return result;
}

OsError File::Sync() {
  if (handle_ < 0) return EBADF;
  return ::fsync(Descriptor(handle_)) == 0 ? 0 : errno;
}

OsError File::CloseDirect() {
  if (handle_ < 0) return 0;
  const int fd = Descriptor(std::exchange(handle_, kNoHandle));
  // The descriptor is released even when close reports an error; never retry.
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace mf::platform
