#include "base/platform/file_system.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "base/platform/wide_win32.h"

namespace mf::platform {
namespace {

// The path the system gives an open file or folder, in one form for both.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetFinalPathNameByHandleW(handle, path.data(),
                                                 static_cast<DWORD>(path.size()), VOLUME_NAME_DOS);
    if (size == 0) return std::wstring();
    if (size < path.size()) {
      path.resize(size);
      return path;
    }
    path.resize(size + 1);
  }
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// True when the open file is the entry of its name's folder under that
// name, not a file elsewhere that the name leads to.
bool IsAtItsOwnPath(HANDLE file, const std::wstring& name) {
  const std::wstring::size_type separator = name.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return false;
  const std::wstring folder_name = name.substr(0, separator + 1);
  HANDLE folder = CreateFileW(folder_name.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  std::wstring expected = FinalPath(folder);
  CloseHandle(folder);
  if (expected.empty()) return false;
  if (expected.back() != L'\\') expected += L'\\';
  expected += name.substr(separator + 1);
  return SamePath(FinalPath(file), expected);
}

}  // namespace

// A device name or a pipe is not a file: its name is never handed to a
// call that could open it. Names past the path limit count, as the save
// writes them.
bool FileExists(const std::string& name) {
  std::wstring full;  // the full path, where a device name shows
  if (OwnFileName(name, full) != 0 || IsDeviceNamespace(full)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Through the long form where needed: the save's temporary files may pass
// the path limit while their folder fits. Links and other reparse points
// are left out as far as the listing shows them (Wine's does not).
std::vector<std::string> RegularFileNamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::wstring pattern;
  if (OwnFileName(folder + "*", pattern) != 0) return names;
  WIN32_FIND_DATAW entry;
  HANDLE listing =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return names;
  constexpr DWORD kNotRegular =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  do {
    if ((entry.dwFileAttributes & kNotRegular) == 0) names.push_back(FromWide(entry.cFileName));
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

// Opened without following a link, and without sharing, so that a file
// any process holds (a save in progress) fails here. Under Wine a link is
// followed all the same and shows no reparse attribute, and deleting
// through it removes what it points to: a file whose final path is not
// the name's own is left alone. The deletion goes through the handle, so
// it reaches the very file checked.
OsError RemoveOwnFileUnlessHeld(const std::string& name) {
  std::wstring wide;
  if (const int error = OwnFileName(name, wide)) return error;
  HANDLE handle = CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
  OsError error = 0;
  BY_HANDLE_FILE_INFORMATION info;
  constexpr DWORD kNotRegular =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  if (!GetFileInformationByHandle(handle, &info)) {
    error = static_cast<OsError>(GetLastError());
  } else if ((info.dwFileAttributes & kNotRegular) != 0 || !IsAtItsOwnPath(handle, wide)) {
    error = ERROR_ACCESS_DENIED;
  } else {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition)) {
      error = static_cast<OsError>(GetLastError());
    }
  }
  CloseHandle(handle);
  return error;
}

// Both separators count, and the colon of a drive-relative name (C:name).
std::string DirectoryPart(const std::string& name) {
  std::string::size_type separator = name.find_last_of("/\\:");
  return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

}  // namespace mf::platform
