/*
 * Reads a millisecond counter and keeps its low 32 bits; unsigned subtraction of two readings
 * stays right across one wrap.
 */
#include "base/platform/clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace mf::platform {

std::uint32_t TickCount() {
#ifdef _WIN32
  return static_cast<std::uint32_t>(GetTickCount());
#else
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Summed in 64 bits before the cut.
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
#endif
}

}  // namespace mf::platform
