// File-system operations by name.
#pragma once

#include <string>
#include <vector>

#include "base/platform/file.h"

namespace mf::platform {

// True when the name is an existing regular file or device (not a folder,
// FIFO or socket).
bool FileExists(const std::string& name);
// True when the name is a device (on POSIX a character or block device).
bool IsDevice(const std::string& name);
OsError RemoveFile(const std::string& name);
// The names of the entries of a folder ("" for the working folder), without
// the folder; none when it cannot be listed.
std::vector<std::string> NamesInFolder(const std::string& folder);
// Removes a file unless a file of ours holds it open (a save in progress):
// 0, or the error, a held file's included.
OsError RemoveFileUnlessHeld(const std::string& name);
// Puts from in place of to in one step; an existing file "to" is replaced.
OsError RenameReplacing(const std::string& from, const std::string& to);
// The folder part of a name, with its final separator ("" for a bare name).
std::string DirectoryPart(const std::string& name);

}  // namespace mf::platform
