// Test programs' File::Write: the operating system's write, unless a test
// installs a hook to count writes or make them fail part-way. Linking the
// target mf::test_write_hook puts it in place of the program's File::Write.
#pragma once

#include <cstddef>
#include <functional>

#include "base/platform/file.h"

namespace mf::platform {

// Replaces every File::Write; an empty hook restores the operating
// system's write (File::WriteDirect).
using WriteHook = std::function<IoResult(File& file, const void* data, std::size_t size)>;
void SetWriteHook(WriteHook hook);

}  // namespace mf::platform
