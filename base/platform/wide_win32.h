// UTF-8 names and texts to and from the UTF-16 of the Win32 API.
#pragma once

#include <string>
#include <string_view>

namespace mf::platform {

// The UTF-16 form of a UTF-8 text; false when the text is not well-formed
// UTF-8 (or holds a NUL, which no name may).
bool ToWide(const std::string& text, std::wstring& out);
// The UTF-16 form of a text to show: bytes that are not UTF-8 become U+FFFD.
std::wstring ToWideShown(const std::string& text);
// The full path the system makes of a name: 0 or the error.
int FullPath(const std::wstring& name, std::wstring& out);
// A full path in the device namespace, or in the \\?\ namespace other than
// a drive or a share: a device, a pipe or the like.
bool IsDeviceNamespace(std::wstring_view path);
// The UTF-16 name to hand to the Win32 API: 0, or ERROR_INVALID_NAME for a
// name that is not UTF-8, or ERROR_FILENAME_EXCED_RANGE when the full path
// is MAX_PATH characters or longer. The limit is the one of programs that
// do not declare themselves long-path aware, enforced here so that every
// Windows version and Wine alike report a path too long.
int SystemName(const std::string& name, std::wstring& out);
// The UTF-16 name of a file of our own (the grid save's temporary file),
// which may pass the limit while its folder fits: its full path, in the
// \\?\ form when it is MAX_PATH characters or longer. 0 or the error.
int OwnFileName(const std::string& name, std::wstring& out);
int OwnFileName(const std::wstring& name, std::wstring& out);
// The UTF-8 form of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string FromWide(const std::wstring& text);

}  // namespace mf::platform
