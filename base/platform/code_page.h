// The system's 8-bit code page, for text that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace mf::platform {

// Each byte of text read in the system's 8-bit code page (the active ANSI
// code page on Windows) and written as UTF-8. False, with out untouched,
// where the system has no such code page or its code page is UTF-8 itself.
bool SystemCodePageToUtf8(std::string_view text, std::string& out);

}  // namespace mf::platform
