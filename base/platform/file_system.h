// File-system operations by name.
#pragma once

#include <string>
#include <vector>

#include "base/platform/file.h"

namespace mf::platform {

// True when the name is an existing regular file or device (not a folder,
// FIFO or socket).
bool FileExists(const std::string& name);
OsError RemoveFile(const std::string& name);
// The names of the regular files of a folder ("" for the working folder),
// without the folder; links, folders, devices, FIFOs and sockets are left
// out, as are all names when the folder cannot be listed.
std::vector<std::string> RegularFileNamesInFolder(const std::string& folder);
// Removes a regular file under its own name, never what a link under the
// name points to, unless a file of ours holds it open (a save in
// progress): 0, or the error; a link or a held file is an error.
OsError RemoveOwnFileUnlessHeld(const std::string& name);
// The folder part of a name, with its final separator ("" for a bare name).
std::string DirectoryPart(const std::string& name);

}  // namespace mf::platform
