// File-system operations by name.
#pragma once

#include <string>

#include "base/platform/file.h"

namespace mf::platform {

// True when the name is an existing regular file or device (not a folder,
// FIFO or socket).
bool FileExists(const std::string& name);
OsError RemoveFile(const std::string& name);
// Puts from in place of to in one step; an existing file "to" is replaced.
OsError RenameReplacing(const std::string& from, const std::string& to);
// The folder part of a name, with its final separator ("" for a bare name).
std::string DirectoryPart(const std::string& name);

}  // namespace mf::platform
