// The running process.
#pragma once

#include <string>

namespace mf::platform {

// Full path of the running executable.
std::string ExecutablePath();
// Ends the process at once with the given exit status; no destructors run.
[[noreturn]] void ExitNow(int status);

}  // namespace mf::platform
