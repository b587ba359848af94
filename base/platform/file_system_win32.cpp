#include "base/platform/file_system.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "base/platform/wide_win32.h"

namespace mf::platform {
namespace {

// The full path the system makes of a name. A reserved device name (CON,
// NUL, COM1, ...) becomes a path in the device namespace \\.\ there.
std::wstring FullPath(const std::wstring& name) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) return std::wstring();
    if (size < full.size()) {
      full.resize(size);
      return full;
    }
    full.resize(size);
  }
}

// A name in the device namespace, or in the \\?\ namespace other than a
// drive or a share: a device, a pipe or the like.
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

}  // namespace

// A device name or a pipe is not a file: its name is never handed to a
// call that could open it.
bool FileExists(const std::string& name) {
  std::wstring wide;
  if (SystemName(name, wide) != 0) return false;
  const std::wstring full = FullPath(wide);
  if (full.empty() || IsDeviceNamespace(full)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Device names are no files (above): nothing is written into one.
bool IsDevice(const std::string&) {
  return false;
}

// Through the long form where needed: the save's temporary files may pass
// the path limit while their folder fits.
std::vector<std::string> NamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::wstring pattern;
  if (OwnFileName(folder + "*", pattern) != 0) return names;
  WIN32_FIND_DATAW entry;
  HANDLE listing =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(FromWide(std::wstring(name)));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return names;
}

// Our own temporary files may pass the path limit, so longer names are
// accepted here.
OsError RemoveFile(const std::string& name) {
  std::wstring wide;
  if (const int error = OwnFileName(name, wide)) return error;
  return DeleteFileW(wide.c_str()) ? 0 : static_cast<OsError>(GetLastError());
}

// Our files are opened without FILE_SHARE_DELETE, so the deletion fails with
// a sharing violation while any process holds the file.
OsError RemoveFileUnlessHeld(const std::string& name) {
  return RemoveFile(name);
}

// One call that replaces the target and returns only once the move is on
// the disk; on failure the target is as it was. The source, a file of our
// own, may pass the path limit; the target may not.
OsError RenameReplacing(const std::string& from, const std::string& to) {
  std::wstring wide_from;
  std::wstring wide_to;
  if (const int error = OwnFileName(from, wide_from)) return error;
  if (const int error = SystemName(to, wide_to)) return error;
  return MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : static_cast<OsError>(GetLastError());
}

// Both separators count, and the colon of a drive-relative name (C:name).
std::string DirectoryPart(const std::string& name) {
  std::string::size_type separator = name.find_last_of("/\\:");
  return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

}  // namespace mf::platform
