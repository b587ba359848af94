/*
 * Takes the system's tick count, which is already 32 bits wide.
 */
#include "base/platform/clock.h"

#include <windows.h>

namespace mf::platform {

std::uint32_t TickCount() {
  return static_cast<std::uint32_t>(GetTickCount());
}

}  // namespace mf::platform
