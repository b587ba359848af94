/*
 * Prints the calling thread's stack through the <execinfo.h> calls, at most 64 frames.
 */
#include "base/platform/stack_trace.h"

#include <execinfo.h>
#include <unistd.h>

namespace mf::platform {

void WriteStackTrace() noexcept {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

}  // namespace mf::platform
