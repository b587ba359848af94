#include "base/platform/code_page.h"

namespace mf::platform {

// Text here is UTF-8; there is no 8-bit code page of the system.
bool SystemCodePageToUtf8(std::string_view, std::string&) {
  return false;
}

}  // namespace mf::platform
