// I/O codes of file operations turned into EInOutError.
#pragma once

#include <string>

namespace mf {

// "File not found", "Access denied", ... or "Unknown Run-Time error : 064".
std::string InOutErrorMessage(int code);

// Raises EInOutError carrying code and its message.
[[noreturn]] void RaiseInOutError(int code);

}  // namespace mf
