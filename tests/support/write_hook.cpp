/*
 * Sends File::Write and File::Close to a test's hook when one is set, else to WriteDirect and
 * CloseDirect, which a hook can call without coming back here.
 */
#include "tests/support/write_hook.h"

#include <utility>

namespace mf::platform {
namespace {

WriteHook& CurrentWriteHook() {
  static WriteHook hook;
  return hook;
}

CloseHook& CurrentCloseHook() {
  static CloseHook hook;
  return hook;
}

}  // namespace

IoResult File::Write(const void* data, std::size_t size) {
  const WriteHook& hook = CurrentWriteHook();
  return hook ? hook(*this, data, size) : WriteDirect(data, size);
}

OsError File::Close() {
  const CloseHook& hook = CurrentCloseHook();
  // Closing a file that is not open bypasses the hook.
  return hook && IsOpen() ? hook(*this) : CloseDirect();
}

void SetWriteHook(WriteHook hook) {
  CurrentWriteHook() = std::move(hook);
}

void SetCloseHook(CloseHook hook) {
  CurrentCloseHook() = std::move(hook);
}

}  // namespace mf::platform
