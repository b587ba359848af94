/*
 * Converts between UTF-8 and UTF-16 and resolves names to full paths for Win32 calls. The
 * conversions call the system twice, first for the size and then to fill the buffer. SystemName
 * and OwnFileName both build on ToWide and FullPath but part ways at MAX_PATH characters: the
 * first returns an error, the second switches to the long-path form.
 */
#include "base/platform/wide_win32.h"

#include <windows.h>

#include <climits>
#include <utility>

namespace mf::platform {

bool ToWide(const std::string& text, std::wstring& out) {
  out.clear();
  if (text.empty()) return true;
  // The system call takes an int length, so a longer text is refused before the cast below.
  if (text.find('\0') != std::string::npos || text.size() > INT_MAX) return false;
  const int size = static_cast<int>(text.size());
  const int wide =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (wide <= 0) return false;
  out.resize(static_cast<std::size_t>(wide));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), wide) ==
         wide;
}

std::wstring ToWideShown(const std::string& text) {
  if (text.empty() || text.size() > INT_MAX) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (wide <= 0) return std::wstring();
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
  return out;
}

// The full path the system makes of a name. A reserved device name (CON,
// NUL, COM1, ...) becomes a path in the device namespace \\.\ there.
int FullPath(const std::wstring& name, std::wstring& out) {
  out.assign(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    if (size == 0) return static_cast<int>(GetLastError());
    // On success the size leaves out the terminating NUL; when the buffer is too small it is the
    // size needed, NUL included. A path of 300 characters first returns 301, the buffer grows to
    // that, and the second pass returns 300, which fits.
    const bool fits = size < out.size();
    out.resize(size);
    if (fits) return 0;
  }
}

// Views, not strings: GCC 12 at -O3 takes the destruction of a string copy
// here for a free of the literal (-Wfree-nonheap-object).
bool IsDeviceNamespace(std::wstring_view path) {
  if (path.starts_with(L"\\\\.\\")) return true;
  if (!path.starts_with(L"\\\\?\\")) return false;
  const std::wstring_view rest = path.substr(4);
  const bool drive = rest.size() >= 2 && rest[1] == L':';
  const bool share = rest.starts_with(L"UNC\\");
  return !drive && !share;
}

int SystemName(const std::string& name, std::wstring& out) {
  if (!ToWide(name, out)) return ERROR_INVALID_NAME;
  if (out.empty()) return ERROR_PATH_NOT_FOUND;
  if (out.rfind(L"\\\\?\\", 0) == 0) return 0;  // the explicit long-path form
  std::wstring full;
  // The full path serves only the length check; out keeps the name as converted, relative if it
  // was given so.
  if (const int error = FullPath(out, full)) return error;
  // MAX_PATH (260) counts the terminating NUL and full.size() does not, so 259 characters is the
  // longest path that passes.
  return full.size() >= MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : 0;
}

int OwnFileName(const std::string& name, std::wstring& out) {
  std::wstring wide;
  if (!ToWide(name, wide)) return ERROR_INVALID_NAME;
  return OwnFileName(wide, out);
}

int OwnFileName(const std::wstring& name, std::wstring& out) {
  // Cleared before name is read, so name and out must be different strings; the overload above
  // passes a separate one.
  out.clear();
  if (name.empty()) return ERROR_PATH_NOT_FOUND;
  if (name.rfind(L"\\\\?\\", 0) == 0) {
    out = name;
    return 0;
  }
  std::wstring full;
  if (const int error = FullPath(name, full)) return error;
  if (full.size() < MAX_PATH) {
    out = std::move(full);
  } else if (full.rfind(L"\\\\", 0) == 0) {
    // Dropping the two leading backslashes turns \\server\share\a into \\?\UNC\server\share\a.
    out = L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  } else {
    out = L"\\\\?\\" + full;
  }
  return 0;
}

std::string FromWide(const std::wstring& text) {
  if (text.empty() || text.size() > INT_MAX) return std::string();
  const int size = static_cast<int>(text.size());
  const int narrow =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (narrow <= 0) return std::string();
  std::string out(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), narrow, nullptr, nullptr);
  return out;
}

}  // namespace mf::platform
