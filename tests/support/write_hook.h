// Test programs' File::Write and File::Close: the operating system's, unless
// a test installs a hook to count writes or make them fail part-way.
// Linking the target mf::test_write_hook puts them in place of the
// program's own.
#pragma once

#include <cstddef>
#include <functional>

#include "base/platform/file.h"

namespace mf::platform {

// Replaces every File::Write; an empty hook restores the operating
// system's write (File::WriteDirect).
using WriteHook = std::function<IoResult(File& file, const void* data, std::size_t size)>;
void SetWriteHook(WriteHook hook);
// Replaces every File::Close of an open file; an empty hook restores
// File::CloseDirect, which the hook calls to release the file.
using CloseHook = std::function<OsError(File& file)>;
void SetCloseHook(CloseHook hook);

}  // namespace mf::platform
