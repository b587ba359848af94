/*
 * Keeps one owner per handle: a move leaves kNoHandle in its source.
 */
#include "base/platform/file.h"

#include <utility>

namespace mf::platform {

File::~File() {
  Close();
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

File& File::operator=(File&& other) noexcept {
  // Moving a file onto itself would otherwise close it.
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

bool File::IsOpen() const noexcept {
  return handle_ != kNoHandle;
}

}  // namespace mf::platform
