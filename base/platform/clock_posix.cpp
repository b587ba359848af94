/*
 * Reads the monotonic clock, which setting the system time does not move, as milliseconds cut to
 * 32 bits.
 */
#include "base/platform/clock.h"

#include <time.h>

namespace mf::platform {

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

}  // namespace mf::platform
