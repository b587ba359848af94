#include "base/platform/file.h"

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/platform/wide_win32.h"

namespace mf::platform {
namespace {

// The largest transfer handed to one ReadFile or WriteFile call.
constexpr std::size_t kMaxTransfer = 1u << 30;

// Regular files and devices are opened; a pipe could keep a read or write
// waiting for a peer that never comes, and a console (CON) for a typist.
bool AcceptedKind(HANDLE handle) {
  const DWORD type = GetFileType(handle);
  DWORD mode = 0;
  if (type == FILE_TYPE_CHAR) return !GetConsoleMode(handle, &mode);
  return type == FILE_TYPE_DISK;
}

bool SetDeletePending(HANDLE handle, bool pending) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = pending ? TRUE : FALSE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

// Renames the file of an open handle, which needs DELETE access; a file of
// that name is replaced.
bool RenameOpenFile(HANDLE handle, const std::wstring& name) {
  const std::size_t name_bytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name_bytes);
  std::memcpy(rename->FileName, name.data(), name_bytes);
  return SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size())) != 0;
}

std::intptr_t Stored(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

HANDLE Native(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

const OsError kNameTaken = ERROR_FILE_EXISTS;

struct File::Opener {
  // The share mode lets others read only, so a file held by another writer
  // fails with a sharing violation before anything happens to it; a reader
  // also lets a save put its new file in place of the one it reads. A
  // folder fails as access denied, since no backup semantics are asked for.
  static OsError Open(const std::string& name, DWORD access, DWORD disposition, File& out) {
    const bool reading = access == GENERIC_READ;
    std::wstring wide;
    // Every name a save can write is read, also past the path limit.
    if (const int error = reading ? OwnFileName(name, wide) : SystemName(name, wide)) return error;
    const DWORD share = reading ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ;
    HANDLE handle = CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
    File file;
    file.handle_ = Stored(handle);
    if (!AcceptedKind(handle)) return ERROR_ACCESS_DENIED;
    out = std::move(file);
    return 0;
  }

  static void Take(HANDLE handle, File& out) {
    out = File();
    out.handle_ = Stored(handle);
  }
};

OsError File::OpenForReading(const std::string& name, File& out) {
  return Opener::Open(name, GENERIC_READ, OPEN_EXISTING, out);
}

// CREATE_ALWAYS truncates within the open, so a file that cannot be taken
// keeps its content.
OsError File::CreateForWriting(const std::string& name, File& out) {
  return Opener::Open(name, GENERIC_WRITE, CREATE_ALWAYS, out);
}

OsError File::CreateNew(const std::string& name, File& out) {
  return Opener::Open(name, GENERIC_WRITE, CREATE_NEW, out);
}

// The sweep, which shares nothing, cannot open it while it is held; the
// delete sharing lets PutInPlaceOf reopen it for the rename. A file that a
// killed save left is removed by the next save's sweep, as on POSIX: a
// delete-on-close mark would not survive a power loss, the sweep does.
OsError File::CreateTemporary(const std::string& name, File& out) {
  std::wstring wide;
  if (const int error = OwnFileName(name, wide)) return error;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE | WRITE_DAC,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
  Opener::Take(handle, out);
  return 0;
}

// Device names are no files: one is written into by name, never opened
// before. Otherwise only the attributes and the access list are opened,
// sharing everything.
OsError File::OpenTarget(const std::string& name, bool system_limit, File& out, Found& found) {
  found = Found::kNothing;
  std::wstring wide;
  if (const int error = system_limit ? SystemName(name, wide) : OwnFileName(name, wide)) {
    return error;
  }
  std::wstring full;
  if (FullPath(wide, full) == 0 && IsDeviceNamespace(full)) {
    found = Found::kDevice;
    return 0;
  }
  HANDLE handle = CreateFileW(wide.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Whether a file the user may not look at can be replaced, the rename says.
    return error == ERROR_FILE_NOT_FOUND || !system_limit ? 0 : static_cast<OsError>(error);
  }
  Opener::Take(handle, out);
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return static_cast<OsError>(GetLastError());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_ACCESS_DENIED;
  found = Found::kFile;
  return 0;
}

// The very file opened again where there is one, else the device by name.
OsError File::ReopenForWriting(const std::string& name, File& out) const {
  if (handle_ == kNoHandle) return Opener::Open(name, GENERIC_WRITE, OPEN_EXISTING, out);
  HANDLE handle = ReOpenFile(Native(handle_), GENERIC_WRITE, FILE_SHARE_READ, 0);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
  Opener::Take(handle, out);
  return 0;
}

// What Windows' own ReplaceFile keeps: the attributes a user sets (hidden,
// system, archive, not indexed), the creation time, and an access list the
// file has of its own; an inherited one the new file inherits anyway.
void File::KeepAccessOf(const File& old) {
  FILE_BASIC_INFO basic{};
  if (handle_ == kNoHandle || old.handle_ == kNoHandle ||
      !GetFileInformationByHandleEx(Native(old.handle_), FileBasicInfo, &basic, sizeof basic)) {
    return;
  }
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO kept{};  // times of 0 are left as they are
  kept.CreationTime = basic.CreationTime;
  kept.FileAttributes = basic.FileAttributes & kKept;  // 0 leaves them too
  SetFileInformationByHandle(Native(handle_), FileBasicInfo, &kept, sizeof kept);
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(Native(old.handle_), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                      nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (GetSecurityDescriptorControl(descriptor, &control, &revision) &&
      (control & SE_DACL_PROTECTED) != 0) {
    SetSecurityInfo(Native(handle_), SE_FILE_OBJECT,
                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                    nullptr, list, nullptr);
  }
  LocalFree(descriptor);
}

OsError File::Truncate() {
  if (handle_ == kNoHandle) return ERROR_INVALID_HANDLE;
  const LARGE_INTEGER start{};
  if (SetFilePointerEx(Native(handle_), start, nullptr, FILE_BEGIN) &&
      SetEndOfFile(Native(handle_))) {
    return 0;
  }
  return static_cast<OsError>(GetLastError());
}

// Replaces the target by the file of an open handle. Windows refuses to
// replace a file that another process holds open, such as a load, or
// another instance's save in the moment it puts its own file in place:
// that is retried for up to half a second by the clock, so that a save,
// which the store tries twice, gives up within a second.
bool RenameOverHeldFile(HANDLE handle, const std::wstring& target) {
  constexpr ULONGLONG kWait = 500;
  constexpr DWORD kPause = 10;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (RenameOpenFile(handle, target)) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
        GetTickCount64() - start + kPause > kWait) {
      SetLastError(error);
      return false;
    }
    Sleep(kPause);
  }
}

// The file is renamed through a handle that may only delete it, which lets
// others read the file it becomes, and replace it, until it is released;
// any open handle keeps the sweep of leftovers, which shares nothing, away.
// A read-only target is refused as Windows refuses it, also where Wine
// would replace it, and a folder at once. The target may pass the path
// limit, as the load reads it.
OsError File::PutInPlaceOf(const std::string&, const std::string& target) {
  if (handle_ == kNoHandle) return ERROR_INVALID_HANDLE;
  std::wstring wide;
  if (const int error = OwnFileName(target, wide)) return error;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  constexpr DWORD kNotReplaced = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotReplaced) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  HANDLE renaming = ReOpenFile(Native(handle_), DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
  if (renaming == INVALID_HANDLE_VALUE) return static_cast<OsError>(GetLastError());
  CloseHandle(Native(std::exchange(handle_, Stored(renaming))));
  return RenameOverHeldFile(renaming, wide) ? 0 : static_cast<OsError>(GetLastError());
}

// A file that refused the mark is removed by its name once released.
void File::Discard(const std::string& own_name) {
  if (handle_ == kNoHandle) return;
  const bool marked = SetDeletePending(Native(handle_), true);
  Close();
  if (!marked) {
    std::wstring wide;
    if (OwnFileName(own_name, wide) == 0) DeleteFileW(wide.c_str());
  }
}

IoResult File::Read(void* data, std::size_t size) {
  if (handle_ == kNoHandle) return {0, ERROR_INVALID_HANDLE};
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min(size, kMaxTransfer));
  if (!ReadFile(Native(handle_), data, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return {0, 0};
    return {0, static_cast<OsError>(error)};
  }
  return {got, 0};
}

IoResult File::WriteDirect(const void* data, std::size_t size) {
  if (handle_ == kNoHandle) return {0, ERROR_INVALID_HANDLE};
  IoResult result;
  const char* bytes = static_cast<const char*>(data);
  while (result.bytes < size) {
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(size - result.bytes, kMaxTransfer));
    if (!WriteFile(Native(handle_), bytes + result.bytes, wanted, &put, nullptr)) {
      result.error = static_cast<OsError>(GetLastError());
      break;
    }
    if (put == 0) {
      result.error = ERROR_WRITE_FAULT;
      break;
    }
    result.bytes += put;
  }
  return result;
}

OsError File::Sync() {
  if (handle_ == kNoHandle) return ERROR_INVALID_HANDLE;
  return FlushFileBuffers(Native(handle_)) ? 0 : static_cast<OsError>(GetLastError());
}

OsError File::CloseDirect() {
  if (handle_ == kNoHandle) return 0;
  HANDLE handle = Native(std::exchange(handle_, kNoHandle));
  // The handle is released even when CloseHandle reports an error; never retry.
  return CloseHandle(handle) ? 0 : static_cast<OsError>(GetLastError());
}

}  // namespace mf::platform
