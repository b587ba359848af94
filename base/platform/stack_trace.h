// The call stack of the running thread, for diagnostic output.
#pragma once

namespace mf::platform {

// Writes the current call stack to standard error, one frame a line.
void WriteStackTrace() noexcept;

}  // namespace mf::platform
