#include "base/platform/stack_trace.h"

namespace mf::platform {

// No symbolised stack walk on this platform: the diagnostic lines stand alone.
void WriteStackTrace() noexcept {}

}  // namespace mf::platform
