#include "base/platform/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mf::platform {

// A FIFO, a socket or the like is not a file: opening one is refused.
bool FileExists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 &&
         (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
}

bool IsDevice(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
}

std::vector<std::string> NamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

OsError RemoveFile(const std::string& name) {
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

// A save holds its file under an exclusive lock; the shared lock of the
// reading handle is held through the removal, so that no save takes the
// file meanwhile.
OsError RemoveFileUnlessHeld(const std::string& name) {
  File held;
  if (const OsError error = File::OpenForReading(name, held)) return error;
  return RemoveFile(name);
}

OsError RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string DirectoryPart(const std::string& name) {
  std::string::size_type slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace mf::platform
