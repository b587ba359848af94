/*
 * Passes File's writes and closes straight on to the platform's direct calls.
 */
#include "base/platform/file.h"

namespace mf::platform {

IoResult File::Write(const void* data, std::size_t size) {
  return WriteDirect(data, size);
}

OsError File::Close() {
  return CloseDirect();
}

}  // namespace mf::platform
