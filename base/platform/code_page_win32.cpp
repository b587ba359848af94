/*
 * Converts by way of UTF-16 and assigns out only once that has succeeded.
 */
#include "base/platform/code_page.h"

#include <windows.h>

#include <climits>

#include "base/platform/wide_win32.h"

namespace mf::platform {

bool SystemCodePageToUtf8(std::string_view text, std::string& out) {
  const UINT code_page = GetACP();
  CPINFO info;
  // One byte per character at most, so a wide string of text.size() units is enough.
  if (code_page == CP_UTF8 || !GetCPInfo(code_page, &info) || info.MaxCharSize != 1) return false;
  if (text.size() > INT_MAX) return false;
  std::wstring wide(text.size(), L'\0');
  // MultiByteToWideChar fails on a size of 0.
  if (!text.empty()) {
    const int size = static_cast<int>(text.size());
    if (MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), size) != size)
      return false;
  }
  out = FromWide(wide);
  return true;
}

}  // namespace mf::platform
