// The system's millisecond tick counter.
#pragma once

#include <cstdint>

namespace mf::platform {

// Milliseconds since the system started, cut to 32 bits (wraps after about
// 49.7 days).
std::uint32_t TickCount();

}  // namespace mf::platform
