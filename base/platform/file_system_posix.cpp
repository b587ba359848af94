#include "base/platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/platform/file_calls_posix.h"

namespace mf::platform {

// A FIFO, a socket or the like is not a file: opening one is refused.
bool FileExists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 &&
         (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
}

// The entry's type comes with the listing on most file systems, so names
// of other kinds cost no call of their own.
std::vector<std::string> RegularFileNamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info;
      regular = ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode);
    }
    if (regular) names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return names;
}

OsError RemoveFile(const std::string& name) {
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

// A save holds its file under a lock from its creation until it is in
// place; the exclusive lock taken here fails while it does, and is held
// through the removal. The open follows no link and waits for nothing; unlink
// removes the name itself whatever it has become.
OsError RemoveOwnFileUnlessHeld(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat info;
  OsError error = ::fstat(fd, &info) == 0 ? 0 : errno;
  if (error == 0 && !S_ISREG(info.st_mode)) error = EACCES;
  if (error == 0) error = LockDescriptor(fd, LOCK_EX);
  if (error == 0) error = RemoveFile(name);
  ::close(fd);
  return error;
}

std::string DirectoryPart(const std::string& name) {
  std::string::size_type slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace mf::platform
